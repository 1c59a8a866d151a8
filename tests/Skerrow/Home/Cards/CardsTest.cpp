/*
 * Drives the approval, agents and usage card models, first the approval model alone and then all
 * three through the QML cards that draw them. Permission requests come from recorded hook events
 * that pass through a real PermissionQueue, so the model receives the same structure the queue
 * builds. Time has two halves that must move together: the `now` value the model reads and the
 * manual scheduler that fires its timers. Decisions are collected in a vector by the model's
 * callback, and the tests compare that vector. The view tests load a card in a harness window with
 * the model as a context property, then find items by name and click them.
 */
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "SkerrowKit/Agents/PermissionQueue.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Links the statically built QML module into the test, which `import Skerrow.Home.Cards` in
// showCard needs. The macro belongs at global scope, outside any namespace.
Q_IMPORT_QML_PLUGIN(Skerrow_Home_CardsPlugin)

using namespace skerrow;
using namespace skerrow::test;

namespace {

// A fixed instant in seconds, so that ages such as `start - 3` come out the same on each run.
const Date start{1'800'000'000};

// Parses a recorded event and takes back the entry the queue made from it under the given id and
// time. If the parse fails, the test is marked failed but goes on with a default event; if the
// queue keeps nothing, a default request is returned instead of reading the front of an empty
// list.
PendingPermission fixture(const std::string& name, const std::string& id, Date at = start)
{
    const auto event = AgentHookEvent::parse(readFixture("claude-code/events/PermissionRequest/" + name));
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function with a
    // result cannot do.
    EXPECT_TRUE(event) << name;
    PermissionQueue queue;
    queue.add(id, event.value_or(AgentHookEvent{}), at);
    return queue.pending.empty() ? PendingPermission{} : queue.pending.front();
}

// Starts from the recorded Bash request and replaces its detail alone, the text that the model
// gives out as command(). The other fields stay as the queue filled them.
PendingPermission bash(const std::string& id, std::string detail, Date at = start)
{
    PendingPermission p = fixture("i_manual_nothing.Bash.json", id, at);
    p.detail = std::move(detail);
    return p;
}

// Every answer of the card says it came from the card.
using Answer = PermissionAnswer;

// The scheduler, clock, answers and showing state are declared before the model because its
// initialiser uses them. Members are destroyed in reverse order, so they also outlive the model
// and the lambdas it holds.
class ApprovalCardTest : public testing::Test {
protected:
    ManualScheduler scheduler;
    Date now = start;
    std::vector<Answer> answers;
    ApprovalShowing showing;
    ApprovalCardModel model{{.scheduler = scheduler,
                             .clock = [this] { return now; },
                             .showing = showing,
                             .home = "/home/ana",
                             .answer = [this](PermissionAnswer answer) { answers.push_back(std::move(answer)); }}};

    // Moves the clock before running the timers, so a callback that fires reads the new time. It
    // sees the end of the whole step, not the moment it was due: after advance(50), each timer
    // fired on the way reads the same `now`.
    void advance(double seconds)
    {
        now += seconds;
        scheduler.advance(seconds);
    }
};

}  // namespace

TEST_F(ApprovalCardTest, showsTheOldestRequestWithItsCountFolderAndRisk)
{
    AgentSession session;
    // The folder is looked up through the session, so this id has to match the one in the recorded
    // Bash event. Without a match the folder stays empty, as the second half of the test shows.
    session.id = "33a08955-68d6-40f5-8703-86bfbb713c5d";
    session.cwd = "/home/ana/shop-api";
    model.setSessions({session});
    // The first entry of the list is the one on the card; the two behind it give "+2".
    model.setPending({bash("r1", "ls -la"), bash("r2", "pwd"), bash("r3", "id")});

    EXPECT_TRUE(model.waiting());
    EXPECT_EQ(model.requestID(), "r1");
    EXPECT_EQ(model.project(), "shop-api");
    EXPECT_EQ(model.wants(), "quer rodar um comando");
    EXPECT_EQ(model.more(), "+2");
    EXPECT_EQ(model.command(), "ls -la");
    // The model's home is "/home/ana", so that prefix of the session's folder is shortened to "~".
    EXPECT_EQ(model.folder(), "~/shop-api");
    EXPECT_EQ(model.asked(), " · pediu ");
    EXPECT_EQ(model.age(), "agora");
    EXPECT_TRUE(model.hasRisk());
    // The label is taken from CommandRisks and not written out, so this checks that `ls -la` is
    // ranked read-only and leaves the wording free to change.
    EXPECT_EQ(model.riskLabel(), "Risco: " + QString::fromStdString(CommandRisks::label(CommandRisk::readOnly)));
    EXPECT_TRUE(model.canAllow());

    // No listed session: the meta line starts with "pediu".
    model.setSessions({});
    EXPECT_EQ(model.folder(), "");
    EXPECT_EQ(model.asked(), "pediu ");

    model.setPending({});
    EXPECT_FALSE(model.waiting());
    EXPECT_EQ(model.more(), "");
}

TEST_F(ApprovalCardTest, buttonsArmSixTenthsOfASecondAfterEachRequestReachesTheScreen)
{
    model.setPending({bash("r1", "ls"), bash("r2", "pwd")});
    // Off screen nothing arms, however long the request waits.
    advance(5);
    EXPECT_FALSE(model.armed());

    model.setOnScreen(true);
    // 0.59 s stays just short of the 0.6 s delay, and the further 0.01 s below completes it. The 5
    // s spent off screen count for nothing.
    advance(0.59);
    model.answer("r1", ApprovalCardModel::Allow);
    EXPECT_FALSE(model.armed());
    EXPECT_TRUE(answers.empty()) << "a click before the buttons arm does nothing";
    advance(0.01);
    ASSERT_TRUE(model.armed());
    model.answer("r1", ApprovalCardModel::Allow);
    EXPECT_EQ(answers, (std::vector<Answer>{{"r1", PermissionDecision::allow}}));

    // The service takes it away: the next request gets a disarmed card of its own.
    model.setPending({bash("r2", "pwd")});
    EXPECT_FALSE(model.armed());
    EXPECT_EQ(model.more(), "");
    advance(0.6);
    EXPECT_TRUE(model.armed());

    // Leaving the screen disarms; coming back waits again.
    model.setOnScreen(false);
    EXPECT_FALSE(model.armed());
    model.setOnScreen(true);
    EXPECT_FALSE(model.armed());
    advance(0.6);
    EXPECT_TRUE(model.armed());

    // A new request behind the same first one keeps the card armed.
    model.setPending({bash("r2", "pwd"), bash("r3", "id")});
    EXPECT_TRUE(model.armed());
    EXPECT_EQ(model.more(), "+1");
}

TEST_F(ApprovalCardTest, answersOnlyTheShownRequestWithAKnownDecision)
{
    // On screen first and the requests second, the reverse of the test above: the delay runs from
    // the moment both are true.
    model.setOnScreen(true);
    model.setPending({bash("r1", "ls"), bash("r2", "pwd")});
    advance(0.6);

    model.answer("r2", ApprovalCardModel::Deny);  // not the request on the card
    model.answer("r1", static_cast<ApprovalCardModel::Decision>(7));  // no such decision
    model.answer("", ApprovalCardModel::Deny);  // a card made before any request
    EXPECT_TRUE(answers.empty());

    model.answer("r1", ApprovalCardModel::Deny);
    // An answer does not take the request off the card; it stays until setPending brings a list
    // without it. A second decision for the same id is therefore passed on too, and both reach the
    // callback in click order.
    model.answer("r1", ApprovalCardModel::Terminal);
    EXPECT_EQ(answers, (std::vector<Answer>{{"r1", PermissionDecision::deny}, {"r1", PermissionDecision::terminal}}));

    // A click that races the withdrawal of its request answers nothing.
    answers.clear();
    model.setPending({});
    model.answer("r1", ApprovalCardModel::Allow);
    EXPECT_TRUE(answers.empty());
}

TEST_F(ApprovalCardTest, aCommandTooLongOrEmptyCannotBeAllowedHere)
{
    model.setOnScreen(true);
    const struct {
        const char* name;
        std::string detail;
        bool allowed;
    } cases[] = {
        {"at the limit", std::string(4000, 'a'), true},
        {"one over", std::string(4001, 'a'), false},
        {"empty", "", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // A fresh id makes each case a new request, which disarms the card. That is why the 0.6 s
        // wait is repeated inside the loop.
        const std::string id = "r" + std::to_string(n++);
        model.setPending({bash(id, c.detail)});
        advance(0.6);
        EXPECT_EQ(model.canAllow(), c.allowed);
        model.answer(QString::fromStdString(id), ApprovalCardModel::Allow);
        // An allowed case counts 1 answer here and 2 after the deny; a refused one counts 0 and
        // then 1.
        EXPECT_EQ(answers.size(), c.allowed ? 1u : 0u);
        model.answer(QString::fromStdString(id), ApprovalCardModel::Deny);
        EXPECT_EQ(answers.size(), c.allowed ? 2u : 1u) << "deny is always offered";
    }
    // The model still holds the last case, the one with the empty detail, so the command falls
    // back to the tool's name.
    EXPECT_EQ(model.command(), "Bash") << "an empty detail shows the tool";
}

TEST_F(ApprovalCardTest, theAgeReadsNowThenCountsUpOnlyWhileOnScreen)
{
    // Three seconds old at the outset. Adding 6.9 s makes 9.9, still "agora"; 0.1 s more makes 10,
    // where counting begins; another 50 s makes 60 and turns the unit to minutes.
    model.setPending({bash("r1", "ls", start - 3)});
    EXPECT_EQ(model.age(), "agora");
    EXPECT_EQ(scheduler.pending(), 0u) << "off screen nothing is timed";

    model.setOnScreen(true);
    advance(6.9);
    EXPECT_EQ(model.age(), "agora");
    advance(0.1);
    EXPECT_EQ(model.age(), "há 10 segundos");
    advance(50);
    EXPECT_EQ(model.age(), "há 1 minuto");

    // A request already old shows the relative form at once.
    model.setPending({bash("r2", "pwd", now - 20)});
    EXPECT_EQ(model.age(), "há 20 segundos");

    model.setOnScreen(false);
    // Leaving the screen must also cancel the timer that was keeping the age up to date.
    EXPECT_EQ(scheduler.pending(), 0u);
}

TEST_F(ApprovalCardTest, aDiffRequestShowsItsLinesByKind)
{
    model.setPending({fixture("i_manual_edit.Edit.json", "e1")});
    ASSERT_TRUE(model.hasDiff());
    // A request with a diff leaves the command empty, so the card has one or the other to draw.
    EXPECT_EQ(model.command(), "");
    const QVariantList lines = model.diffLines();
    ASSERT_FALSE(lines.isEmpty());
    QStringList tones;
    // Other tones pass through unchecked. The two contains() checks after the loop make sure that
    // removed and added lines were really present, since the prefix checks alone would pass on a
    // diff without them.
    for (const auto& line : lines) {
        const QVariantMap map = line.toMap();
        const QString text = map.value("text").toString();
        const QString tone = map.value("tone").toString();
        if (tone == "danger") {
            EXPECT_TRUE(text.startsWith("- ")) << text.toStdString();
        }
        if (tone == "success") {
            EXPECT_TRUE(text.startsWith("+ ")) << text.toStdString();
        }
        tones << tone;
    }
    EXPECT_TRUE(tones.contains("danger"));
    EXPECT_TRUE(tones.contains("success"));
}

namespace {

// Adds a window to the approval fixture. As a member of the derived class the harness is destroyed
// before the inherited model, so the drawn card goes before the model it is bound to.
class CardViewTest : public ApprovalCardTest {
protected:
    DesignHarness harness;

    // Sets the context property before loading the source, because the `model: cardModel` binding
    // is evaluated while the card is created. The engine does not take ownership of the model,
    // which stays with the test.
    QQuickItem* showCard(const char* type, QObject* cardModel, int width = 600, int height = 300)
    {
        harness.engine().rootContext()->setContextProperty("cardModel", cardModel);
        return harness.show(QByteArray("import QtQuick\nimport Skerrow.Home.Cards\n") + type +
                                " { model: cardModel }\n",
                            width, height);
    }

    // Grabs a frame first so that the item is laid out before its centre is measured. The click is
    // sent to the window at that point and not to the item, so a disabled button gets the
    // treatment a real click would.
    void click(QQuickItem* item)
    {
        harness.grab();
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre);
    }
};

}  // namespace

TEST_F(CardViewTest, approvalCardShowsTheCommandAsPlainTextAndAnswersWhenArmed)
{
    // The markup would turn bold and load an image if drawn as rich text, and U+202E is an
    // invisible character that reverses the text after it. The card must show the tags literally
    // and spell the character out as a visible code.
    const std::string html = "echo '<b>bold</b><img src=http://x/a.png>' \u202Eabc";
    model.setPending({bash("r1", html), bash("r2", "pwd"), bash("r3", "id")});
    QQuickItem* root = showCard("ApprovalCard", &model);
    ASSERT_TRUE(root);
    // Nothing in this test calls setOnScreen: showing the card did it, and so started the 0.6 s
    // delay.
    EXPECT_TRUE(model.onScreen());

    QQuickItem* command = findItem(root, "approvalCommand");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->property("text").toString().toStdString(),
              "echo '<b>bold</b><img src=http://x/a.png>' ⟨U+202E⟩abc");
    // 0 is the value of Qt::PlainText.
    EXPECT_EQ(command->property("textFormat").toInt(), 0) << "plain text";
    EXPECT_EQ(findItem(root, "approvalMore")->property("text").toString(), "+2");

    QQuickItem* allow = findItem(root, "approvalAllow");
    QQuickItem* deny = findItem(root, "approvalDeny");
    EXPECT_FALSE(allow->isEnabled());
    EXPECT_DOUBLE_EQ(allow->opacity(), 0.5);
    click(allow);
    EXPECT_TRUE(answers.empty());

    advance(0.6);
    // Lets queued events run before the button's state is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(allow->isEnabled());
    EXPECT_DOUBLE_EQ(allow->opacity(), 1);
    click(allow);
    click(deny);
    // Both clicks name r1, since the list was not changed between them.
    EXPECT_EQ(answers, (std::vector<Answer>{{"r1", PermissionDecision::allow}, {"r1", PermissionDecision::deny}}));
}

TEST_F(CardViewTest, aHugeCommandShowsItsStartAndNoAllow)
{
    // 1 << 20 is 1,048,576 characters, far past the 4000 that can still be allowed.
    model.setPending({bash("r1", std::string(1 << 20, 'x'))});
    QQuickItem* root = showCard("ApprovalCard", &model);
    ASSERT_TRUE(root);
    EXPECT_FALSE(findItem(root, "approvalAllow")->isVisible());
    QQuickItem* tooLarge = findItem(root, "approvalTooLarge");
    EXPECT_TRUE(tooLarge->isVisible());
    EXPECT_EQ(tooLarge->property("text").toString(), "Grande demais para aprovar aqui");
    // Taller than the box: it scrolls inside the card rather than growing past it.
    QQuickItem* box = findItem(root, "approvalCommandBox");
    QQuickItem* scroller = findItem(root, "approvalScroller");
    // 300 is the default window height of showCard, so the command box has to stay smaller than
    // the card.
    EXPECT_LT(box->height(), 300);
    EXPECT_TRUE(scroller->property("interactive").toBool());
}

TEST_F(CardViewTest, aShortCommandDoesNotScroll)
{
    model.setPending({bash("r1", "ls")});
    QQuickItem* root = showCard("ApprovalCard", &model);
    ASSERT_TRUE(root);
    EXPECT_FALSE(findItem(root, "approvalScroller")->property("interactive").toBool());
    EXPECT_FALSE(findItem(root, "approvalMore")->isVisible());
}

TEST_F(CardViewTest, agentsCardListsTheLocalSessions)
{
    int opened = 0;
    AgentsCardModel agents([&opened] { ++opened; });
    std::vector<AgentSession> sessions(3);
    // The idle session comes first on purpose: the rows below start with the waiting one and then
    // the working one, so the order cannot come from the input.
    const AgentState states[] = {AgentState::idle, AgentState::waiting, AgentState::working};
    for (int i = 0; i < 3; ++i) {
        sessions[i].id = "s" + std::to_string(i);
        sessions[i].cwd = "/home/ana/projeto-" + std::to_string(i);
        sessions[i].state = states[i];
    }
    sessions[2].step = "Editando main.c";
    agents.setSessions(sessions);
    QQuickItem* root = showCard("AgentsCard", &agents, 320, 150);
    ASSERT_TRUE(root);
    // The view hands its own width to the model.
    EXPECT_EQ(agents.width(), 320);
    const QVariantList rows = agents.rows();
    // Two of the three sessions get a row at this size. The idle one is left over and is counted
    // in "+1 sessão".
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("status").toString(), "Aprovar ›");
    EXPECT_EQ(rows[1].toMap().value("status").toString(), "Editando main.c");
    EXPECT_EQ(findItem(root, "agentsOverflow")->property("text").toString(), "+1 sessão");

    click(findItem(root, "agentsCardButton"));
    EXPECT_EQ(opened, 1);

    agents.setSessions({});
    EXPECT_TRUE(findItem(root, "agentsEmpty")->isVisible());
    EXPECT_EQ(findItem(root, "agentsEmptyHint")->property("text").toString(), "Inicie um agente em um terminal");
}

TEST_F(CardViewTest, usageCardWithoutDataOffersTheSettings)
{
    int opened = 0;
    UsageCardModel usage([&opened] { ++opened; });
    QQuickItem* root = showCard("UsageCard", &usage, 300, 150);
    ASSERT_TRUE(root);
    EXPECT_TRUE(findItem(root, "usageEmpty")->isVisible());
    click(findItem(root, "usageSettings"));
    EXPECT_EQ(opened, 1);

    // Too low for both: the text itself is the button.
    root = showCard("UsageCard", &usage, 300, 70);
    ASSERT_TRUE(root);
    // The item still exists in the low card but is hidden, so visibility is what tells the two
    // layouts apart.
    EXPECT_FALSE(findItem(root, "usageEmpty")->isVisible());
    click(findItem(root, "usageEmptyButton"));
    // The counter runs on from the first card, so 2 means one more click arrived.
    EXPECT_EQ(opened, 2);
}

TEST_F(CardViewTest, usageCardShowsTheStatusLineWeek)
{
    UsageCardModel usage([] {});
    RateLimits limits;
    // With both windows known, the single row reports the week's 42 and not the 12 of the five
    // hours.
    limits.fiveHour = RateLimits::Window{12, std::nullopt};
    limits.sevenDay = RateLimits::Window{42, start};
    usage.setStatusLine(limits);
    QQuickItem* root = showCard("UsageCard", &usage, 300, 150);
    ASSERT_TRUE(root);
    ASSERT_EQ(usage.rows().size(), 1);
    EXPECT_EQ(usage.rows()[0].toMap().value("text").toString(), "Claude · semana 42%");
    QQuickItem* bar = findDrawn(root, "usageBar");
    ASSERT_TRUE(bar);
    // The full bar is the card's 300 less 32, that is 268, and 42% of it is 112.56.
    EXPECT_NEAR(bar->width(), 0.42 * (300 - 32), 0.01);
}

TEST_F(CardViewTest, usageCardPrefersThePlanAndAddsCodex)
{
    UsageCardModel usage([] {});
    RateLimits limits;
    limits.fiveHour = RateLimits::Window{12, std::nullopt};
    usage.setStatusLine(limits);
    // The status line has only 12 for five hours, while the plan has 85 for the session and 10 for
    // the week. The "semana 10%" below can therefore come from nowhere but the plan.
    usage.setPlan(PlanUsage{{{"five_hour", "Sessão", 85, start}, {"seven_day", "Semanal", 10, start}}});
    usage.setCodex(
        {{"codex.primary", "Codex 5 h", 7, std::nullopt}, {"codex.secondary", "Codex semanal", 0, std::nullopt}});
    QQuickItem* root = showCard("UsageCard", &usage, 300, 150);
    ASSERT_TRUE(root);
    ASSERT_EQ(usage.rows().size(), 2);
    EXPECT_EQ(usage.rows()[0].toMap().value("text").toString(), "Claude · semana 10%") << "the plan wins";
    // The Codex row takes the 7 of the primary window, not the 0 of the weekly one.
    EXPECT_EQ(usage.rows()[1].toMap().value("text").toString(), "Codex · sessão 7%");
}
