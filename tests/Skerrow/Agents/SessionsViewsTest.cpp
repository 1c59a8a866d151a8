#include "tests/Skerrow/Agents/SessionsPageFixture.h"

#include "Skerrow/Agents/MessageFieldModel.h"
#include "SkerrowKit/Agents/HookSocket.h"
#include "SkerrowKit/Agents/PermissionDecision.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/RawSocket.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <future>

#include <gtest/gtest.h>

// A statically linked QML plugin has to be referenced by name, or the linker may leave it out and
// the import of Skerrow.Agents in pageQML would not resolve.
Q_IMPORT_QML_PLUGIN(Skerrow_AgentsPlugin)

using namespace skerrow;
using namespace std::chrono_literals;

namespace {

// `pageModel` is not declared here: it resolves through the context property that the fixture's
// constructor sets, so that has to happen before the page is loaded.
const QByteArray pageQML = R"(
import QtQuick
import Skerrow.Agents
SessionsPage { page: pageModel }
)";

class SessionsViewsTest : public test::SessionsPageFixture {
protected:
    SessionsViewsTest()
    {
        // Returning true plays a terminal that was found and focused. A test that needs a failed
        // jump assigns its own function, as the connect strip test does.
        service.focus = [this](const TerminalJump::Target&) {
            ++jumps;
            return true;
        };
        harness.engine().rootContext()->setContextProperty("pageModel", &page);
        QObject::connect(&page, &SessionsPageModel::showApprovalRequested, [this] { ++approvals; });
        service.start();
    }

    /// Every visible item of that name under `item`, delegates of views included.
    static QList<QQuickItem*> visibleNamed(QQuickItem* item, const QString& name)
    {
        QList<QQuickItem*> found = test::allDrawn(item, name);
        // isVisible() gives the effective state, so an item whose own flag is set is still dropped
        // here when an ancestor is hidden.
        found.removeIf([](QQuickItem* one) { return !one->isVisible(); });
        return found;
    }
    /// Visible, and inside a visible parent.
    static bool shown(QQuickItem* item) { return item && item->isVisible(); }
    // findChild() follows QObject parents and gives the first match, so it suits parts that exist
    // once; items repeated by a view are looked up with visibleNamed(). It gives null before
    // show() and for a part not created, which shown() takes as not visible.
    QQuickItem* item(const char* name) { return root ? root->findChild<QQuickItem*>(name) : nullptr; }
    // Keeps the root for item(). The width of 780 is also the one the card tests pass to
    // cardWidth(), so the two have to change together.
    QQuickItem* show() { return root = harness.show(pageQML, 780, 260); }
    /// Waits for the item to show (or, with `shows` false, to go), however long the machine takes to get there.
    bool becomes(const char* name, bool shows = true)
    {
        // The name is looked up again on each try, so a part created or replaced during the wait
        // is found. With `shows` false, a part that does not exist counts as gone.
        return test::waitUntil([&] { return shown(item(name)) == shows; });
    }
    /// The item shown, and a frame drawn since: what it holds is laid out.
    bool drawn(const char* name) { return becomes(name) && test::nextFrame(harness.window()); }
    // Belongs at the end of a test, so that it also covers warnings from bindings evaluated again
    // after the last step.
    void expectNoWarnings()
    {
        const QStringList warnings = test::takeWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    }

    // Goes before the fixture's page: the views go before the models they show.
    test::DesignHarness harness;
    // Counted off the main thread, where the jumps run.
    std::atomic<int> jumps = 0;
    int approvals = 0;
    QQuickItem* root = nullptr;
};

}  // namespace

// Takes one window through its states in order: no session and no hooks gives the connect page, a
// first session the strip and the row, installed hooks the message field, and a second session the
// cards in place of the row. Each step builds on the one before, so they cannot be reordered.
TEST_F(SessionsViewsTest, eachPageShowsItsOwnPartsWithoutWarnings)
{
    ASSERT_TRUE(show());
    EXPECT_TRUE(shown(item("connectPage")));
    EXPECT_TRUE(shown(item("connectButton")));
    EXPECT_FALSE(shown(item("listPage")));

    addSession("s1", "/tmp/loja");
    EXPECT_TRUE(becomes("connectStripCard"));
    EXPECT_TRUE(becomes("rowsCard"));
    EXPECT_FALSE(shown(item("messageField"))) << "no message field under the connect strip";

    // Installing with a session already listed skips the waiting page: the strip goes and the
    // field comes in its place.
    page.installHooks();
    EXPECT_TRUE(becomes("connectStripCard", false));
    EXPECT_TRUE(becomes("messageField"));

    addSession("s2", "/tmp/api");
    EXPECT_TRUE(becomes("cards"));
    EXPECT_TRUE(becomes("rowsCard", false));

    page.setWarning("Não dá para ouvir agora");
    EXPECT_TRUE(becomes("warning"));
    expectNoWarnings();
}

// Under the connect strip there is no message field: a jump that cannot happen says why all the same.
TEST_F(SessionsViewsTest, aJumpFromUnderTheConnectStripSaysWhyItDidNothing)
{
    service.focus = [this](const TerminalJump::Target&) {
        ++jumps;
        return false;
    };
    addSession("s1", "/tmp/loja");
    ASSERT_TRUE(show());
    ASSERT_TRUE(becomes("connectStripCard"));
    EXPECT_FALSE(shown(item("stripError")));
    const QList<QQuickItem*> rows = visibleNamed(root, "stateTile");
    ASSERT_EQ(rows.size(), 1);
    // The row's place before the jump, in root coordinates, as the baseline for the comparison
    // after the reason has appeared.
    const QPointF rowAt = rows[0]->mapToItem(root, QPointF());
    page.jump("s1");
    ASSERT_TRUE(test::waitUntil([&] { return shown(item("stripError")); }));
    EXPECT_EQ(item("stripError")->property("text").toString(), "Nenhum terminal conhecido para esta sessão.");
    // Visible does not yet mean laid out. Without the extra frame the row could be compared before
    // the layout had a chance to move it, and the check would pass for nothing.
    ASSERT_TRUE(drawn("stripError"));
    EXPECT_EQ(rows[0]->mapToItem(root, QPointF()), rowAt) << "the reason takes its room without moving the row";
    // Both rectangles are mapped to the root, since the reason and the card need not share a
    // parent: the reason has to start at or below the card's bottom edge and end within the root's
    // height of 260.
    const QRectF reason = item("stripError")->mapRectToItem(root, item("stripError")->boundingRect());
    EXPECT_GE(reason.top(), item("rowsCard")->mapRectToItem(root, item("rowsCard")->boundingRect()).bottom());
    EXPECT_LE(reason.bottom(), root->height()) << "shown whole";

    page.installHooks();
    EXPECT_TRUE(becomes("messageField"));
    EXPECT_FALSE(shown(item("stripError"))) << "the field shows it once it is there";
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, theWaitingPageAndItsTexts)
{
    // Hooks installed with no session yet is the one state that gives the waiting page; without
    // the hooks the same empty list gives the connect page.
    page.installHooks();
    ASSERT_TRUE(show());
    EXPECT_TRUE(becomes("waitingPage"));
    EXPECT_FALSE(shown(item("connectPage")));
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, cardsAreSizedByTheStripAndAClickPicksTheSession)
{
    page.installHooks();
    addSession("s1", "/tmp/loja");
    addSession("s2", "/tmp/api");
    ASSERT_TRUE(show());
    ASSERT_TRUE(drawn("cards"));
    auto* cards = item("cards");
    ASSERT_TRUE(cards);
    const QList<QQuickItem*> found = visibleNamed(cards, "plainCard");
    ASSERT_EQ(found.size(), 2);
    EXPECT_DOUBLE_EQ(found[0]->width(), page.cardWidth(780, 2)) << "two cards share the strip";
    // The check above ties the delegate to the model's rule; this literal pins the rule itself, so
    // a changed cardWidth() cannot pass by agreeing with itself. 780 - 32 - 8 leaves 740, half of
    // which is 370.
    EXPECT_DOUBLE_EQ(found[0]->width(), 370) << "(780 - 2 × 16 - 8) / 2";

    // The second card, clicked: picked, and the field takes the focus token.
    const QPointF inSecond = found[1]->mapToScene(QPointF(found[1]->width() / 2, 20));
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, inSecond.toPoint());
    ASSERT_TRUE(test::waitUntil([&] { return page.chosenByUser(); }));
    // The token is still 0 when no card was picked, as the pill test checks, so 1 means that this
    // click handed the focus over once.
    EXPECT_EQ(page.focusToken(), 1);
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, wheelCardsShowTheProjectInCapitalsAndTheSubtitleWithTheAge)
{
    // Set before show(), so the page comes up with the wheel cards. Without this choice the other
    // tests find `plainCard` items in the same strip.
    harness.preferences().set("season.choice", std::string("vice"));
    page.installHooks();
    addSession("s1", "/tmp/loja");
    addSession("s2", "/tmp/api");
    ASSERT_TRUE(show());
    ASSERT_TRUE(drawn("cards"));
    QList<QQuickItem*> titles;
    QList<QQuickItem*> details;
    titles << visibleNamed(item("cards"), "wheelProject");
    details << visibleNamed(item("cards"), "wheelDetail");
    QStringList shownTitles;
    for (auto* title : titles) shownTitles.append(title->property("text").toString());
    // Sorted because the order of the cards is not the point here; the titles come from the last
    // folder of each path, so /tmp/api gives API.
    shownTitles.sort();
    EXPECT_EQ(shownTitles, QStringList({"API", "LOJA"}));
    ASSERT_EQ(details.size(), 2);
    for (auto* detail : details) {
        const QString text = detail->property("text").toString();
        // The ending " · agora" is itself 8 characters long, so a size above 8 proves that a
        // subtitle stands before the age.
        EXPECT_TRUE(text.endsWith(" · agora") && text.size() > 8) << text.toStdString();
    }
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, theMessageFieldTakesTypingAndReturnSends)
{
    page.installHooks();
    addSession("s1", "/tmp/loja");
    ASSERT_TRUE(show());
    ASSERT_TRUE(drawn("textInput"));
    auto* input = item("textInput");
    ASSERT_TRUE(input);
    const QPointF inField = input->mapToScene(QPointF(10, input->height() / 2));
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, inField.toPoint());
    ASSERT_TRUE(test::waitUntil([&] { return input->hasActiveFocus(); }));
    QTest::keyClick(&harness.window(), 'o');
    QTest::keyClick(&harness.window(), 'i');
    EXPECT_EQ(page.field()->text(), "oi");
    // Typing alone, with no card picked, pins the session the text is meant for.
    EXPECT_EQ(page.pinnedID(), "s1");
    QTest::keyClick(&harness.window(), Qt::Key_Return);
    // The jump runs off the main thread, so the outcome is awaited before the jump count and the
    // emptied input are read.
    ASSERT_TRUE(test::waitUntil([&] { return page.field()->copied(); }));
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(input->property("text").toString().isEmpty());
    EXPECT_TRUE(becomes("copied"));
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, theConnectButtonInstallsTheHooksInTheHomeFolder)
{
    ASSERT_TRUE(show());
    ASSERT_TRUE(drawn("connectButton"));
    auto* button = item("connectButton");
    ASSERT_TRUE(shown(button));
    const QPointF middle = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, middle.toPoint());
    ASSERT_TRUE(test::waitUntil([&] { return claudeHooks.hooksInstalled(); }));
    // Reads the settings file from the test's home folder as well, so the installed flag is not
    // taken at its word.
    EXPECT_NE(test::readFile(home.path() / ".claude" / "settings.json").find("brimlet-hook"), std::string::npos);
    EXPECT_TRUE(becomes("waitingPage"));
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, aWaitingRequestOffersVerPedidoWhichAsksForHome)
{
    page.installHooks();
    const auto socket = HookSocket::path(UserFolders::fromEnvironment());
    // In a raw string the `\n` stays a JSON escape, so the command arrives as two lines. The row
    // is then expected to show just the first, "npm test".
    const std::string request =
        R"({"hook_event_name":"PermissionRequest","session_id":"s1","cwd":"/tmp/loja","tool_name":"Bash",)"
        R"("tool_input":{"command":"npm test\nnpm run lint","description":"Testes"}})";
    // The helper's side holds on until the test answers, however long a loaded machine takes to get there.
    auto held = std::async(std::launch::async, [&] { return test::RawSocket::exchange(socket, request, 120s); });
    // The request travels on another thread, so it has to be pending before the page is shown. A
    // future from std::async also waits in its destructor: leaving the test early holds it until
    // the exchange returns.
    ASSERT_TRUE(test::waitUntil([&] { return !desk.pendingPermissions().empty(); }));
    ASSERT_TRUE(show());
    ASSERT_TRUE(drawn("rows"));
    EXPECT_EQ(page.sessions()->rows().value(0).value("rowSubtitle"), "Pede aprovação: npm test");
    QList<QQuickItem*> buttons = visibleNamed(item("rows"), "showRequest");
    ASSERT_EQ(buttons.size(), 1);
    const QPointF middle = buttons[0]->mapToScene(QPointF(buttons[0]->width() / 2, buttons[0]->height() / 2));
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, middle.toPoint());
    EXPECT_EQ(approvals, 1) << "the tab answers nothing itself";
    // The click does no more than raise the signal that asks for home; the request stays pending
    // until the desk answers it below.
    EXPECT_EQ(desk.pendingPermissions().size(), 1u);
    EXPECT_EQ(jumps, 0) << "the pill's click is not the row's";

    desk.answer({desk.pendingPermissions().front().id, PermissionDecision::deny});
    // Polled with a zero wait, because get() would block the main thread for as long as the
    // exchange takes.
    ASSERT_TRUE(test::waitUntil([&] { return held.wait_for(0s) == std::future_status::ready; }));
    EXPECT_TRUE(test::waitUntil([&] { return visibleNamed(item("rows"), "showRequest").isEmpty(); }));
    buttons = visibleNamed(item("rows"), "showRequest");
    EXPECT_TRUE(buttons.isEmpty()) << "answered: the pill goes";
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, pickingACardHandsTheFocusToTheField)
{
    page.installHooks();
    addSession("s1", "/tmp/loja");
    addSession("s2", "/tmp/api");
    ASSERT_TRUE(show());
    ASSERT_TRUE(drawn("textInput"));
    auto* input = item("textInput");
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->hasActiveFocus()) << "the first display never takes the focus";
    const QList<QQuickItem*> cards = visibleNamed(item("cards"), "plainCard");
    ASSERT_EQ(cards.size(), 2);
    const QPointF inSecond = cards[1]->mapToScene(QPointF(20, 20));
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, inSecond.toPoint());
    // The click lands on the card, not the field: the focus gets here through the page model's
    // pick.
    ASSERT_TRUE(test::waitUntil([&] { return input->hasActiveFocus(); }));
    // Compared with the model's second row and not with a literal id, since the model decides the
    // order of the sessions.
    EXPECT_EQ(page.pinnedIDText(), page.sessions()->rows().value(1).value("id").toString());
    EXPECT_EQ(jumps, 0) << "a card of this machine is picked, not jumped to";
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, arrivalsAndReorderingsEndFullyShown)
{
    page.installHooks();
    ASSERT_TRUE(show());
    // Each arrival goes first and moves the others while their own arrival still animates.
    for (const char* id : {"s1", "s2", "s3"}) {
        // Two events for each id: the session appears, then a prompt makes it active and moves it,
        // so the strip gets an insertion and a move in quick succession.
        addSession(id, std::string("/tmp/") + id);
        send(std::string(R"({"hook_event_name":"UserPromptSubmit","session_id":")") + id +
             R"(","cwd":"/tmp/x","prompt":"oi"})");
    }
    // Waiting for exactly three also covers delegates on their way out, which would be counted
    // while still visible.
    EXPECT_TRUE(test::waitUntil([&] { return visibleNamed(item("cards"), "plainCard").size() == 3; }));
    const QList<QQuickItem*> cards = visibleNamed(item("cards"), "plainCard");
    ASSERT_EQ(cards.size(), 3);
    // Their entrances end by the clock, whatever the machine: each slot comes to rest in full.
    const auto slotOf = [](QQuickItem* card) { return card->parentItem()->parentItem(); };
    // The slot, two visual parents above the card, is what the entrance animates. All slots have
    // to be at rest in the same try, since they started at different times.
    EXPECT_TRUE(test::waitUntil([&] {
        return std::all_of(cards.begin(), cards.end(), [&](QQuickItem* card) {
            return slotOf(card)->opacity() == 1 && slotOf(card)->scale() == 1;
        });
    }));
    for (auto* card : cards) {
        QQuickItem* slot = slotOf(card);
        EXPECT_DOUBLE_EQ(slot->opacity(), 1);
        EXPECT_DOUBLE_EQ(slot->scale(), 1);
        EXPECT_DOUBLE_EQ(slot->width(), page.cardWidth(780, 3));
    }
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, aCardsButtonsKeepTheirOwnClicks)
{
    page.installHooks();
    addSession("s1", "/tmp/loja");
    addSession("s2", "/tmp/api");
    const auto socket = HookSocket::path(UserFolders::fromEnvironment());
    const std::string request =
        R"({"hook_event_name":"PermissionRequest","session_id":"s2","cwd":"/tmp/api","tool_name":"Bash",)"
        R"("tool_input":{"command":"ls","description":"Lista"}})";
    // The helper's side holds on until the test answers, however long a loaded machine takes to get there.
    auto held = std::async(std::launch::async, [&] { return test::RawSocket::exchange(socket, request, 120s); });
    ASSERT_TRUE(test::waitUntil([&] { return !desk.pendingPermissions().empty(); }));
    ASSERT_TRUE(show());
    ASSERT_TRUE(drawn("cards"));
    const QList<QQuickItem*> pills = visibleNamed(item("cards"), "showRequest");
    // Two cards but one pill: just the session with a pending request offers it.
    ASSERT_EQ(pills.size(), 1);
    const QPointF middle = pills[0]->mapToScene(QPointF(pills[0]->width() / 2, pills[0]->height() / 2));
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, middle.toPoint());
    EXPECT_EQ(approvals, 1);
    // Pill and card lie under the same point, so a click passed on to the card would set the
    // choice and raise the focus token.
    EXPECT_FALSE(page.chosenByUser()) << "the pill's click does not also pick its card";
    EXPECT_EQ(page.focusToken(), 0);

    desk.answer({desk.pendingPermissions().front().id, PermissionDecision::deny});
    ASSERT_TRUE(test::waitUntil([&] { return held.wait_for(0s) == std::future_status::ready; }));
    expectNoWarnings();
}

TEST_F(SessionsViewsTest, aRowShowsTheCurrentFileWithItsCountsThenTheRecentTools)
{
    // Claude Code's own payloads: an Edit of notes.txt, then a Bash call of another capture moved into the same
    // session.
    const std::string id = "3db026ea-d9f6-4e21-9a3a-ed94d9316c8a";
    const std::string edit = test::readFixture("claude-code/events/PostToolUse/i_manual_edit.Edit.json");
    std::string bash = test::readFixture("claude-code/events/PostToolUse/i_manual_nothing.Bash.json");
    const std::string otherID = "33a08955-68d6-40f5-8703-86bfbb713c5d";
    // The search restarts from the beginning after each replacement and ends because the new id
    // does not contain the old one. An occurrence left behind would tie the Bash event to another
    // session.
    for (auto at = bash.find(otherID); at != std::string::npos; at = bash.find(otherID))
        bash.replace(at, otherID.size(), id);
    ASSERT_TRUE(show());
    addSession(id, "/home/dev/shop-api");
    ASSERT_TRUE(drawn("rows"));
    // Reads the text of a part that has to be there exactly once. With none or several it gives a
    // count such as "(0 shown)", so a comparison fails with the reason in its message and no empty
    // list is indexed.
    const auto text = [&](const char* name) {
        const QList<QQuickItem*> found = visibleNamed(item("rows"), name);
        return found.size() == 1 ? found[0]->property("text").toString() : QString("(%1 shown)").arg(found.size());
    };
    QList<QQuickItem*> lines = visibleNamed(item("rows"), "activityFileLine");
    EXPECT_TRUE(lines.isEmpty()) << "nothing to say before a tool ran";
    lines << visibleNamed(item("rows"), "activityTools");
    EXPECT_TRUE(lines.isEmpty());

    send(edit);
    ASSERT_TRUE(test::waitUntil([&] { return text("activityFile") == "notes.txt"; }))
        << text("activityFile").toStdString();
    EXPECT_EQ(text("activityAdded"), "+1");
    // The expected character is the typographic minus, not the hyphen on the keyboard; the two
    // look alike but do not compare equal.
    EXPECT_EQ(text("activityRemoved"), "−1") << "a minus sign";
    EXPECT_EQ(text("activityTools"), "Edit notes.txt");

    send(bash);
    // The tools read from oldest to newest, so the later Bash call is appended after the Edit.
    ASSERT_TRUE(test::waitUntil([&] { return text("activityTools") == "Edit notes.txt · Bash ls"; }))
        << text("activityTools").toStdString();
    EXPECT_EQ(text("activityFile"), "notes.txt") << "a command touches no file";
    EXPECT_EQ(text("activityAdded"), "+1");
    expectNoWarnings();
}
