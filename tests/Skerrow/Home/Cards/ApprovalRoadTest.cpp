/*
 * Runs an approval from end to end: the real helper process sends a request, SessionsService hands
 * it to PermissionDesk, the desk's signal fills the card model, and a mouse click on the card
 * sends the decision back until the helper prints it and exits. Every clock here is the start date
 * plus the manual scheduler's time, so the card arms only when a test advances the scheduler. The
 * tests cover each pill, several requests waiting together, and a request withdrawn before its
 * answer.
 */
#include "Skerrow/Agents/PermissionDesk.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "SkerrowKit/Agents/ApprovalPane.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/Skerrow/Agents/TestSessionFeeds.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

const std::string helper = BRIMLET_HOOK_PATH;
const Date start{1'800'000'000};

// Compared with the helper's output as a whole string, so key order and spacing count as well as
// the values.
const std::string allowOutput =
    R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";
const std::string denyOutput =
    R"({"hookSpecificOutput":{"decision":{"behavior":"deny","message":"Negado pelo usuário no Brimlet."},)"
    R"("hookEventName":"PermissionRequest"}})";

std::string payload(const std::string& name) { return readFixture("claude-code/events/PermissionRequest/" + name); }

/// The sessions service with its real hook socket, the approval card's model wired as the composition root
/// wires it, and the card on screen; requests come from the real helper.
class ApprovalRoadTest : public testing::Test {
protected:
    ApprovalRoadTest()
    {
        // Both signals are connected before the service starts, so the model misses no request or
        // session change.
        QObject::connect(&desk, &PermissionDesk::pendingPermissionsChanged,
                         [this](const auto& pending) { model.setPending(pending); });
        QObject::connect(&service, &SessionsService::sessionsChanged,
                         [this](const auto& sessions) { model.setSessions(sessions); });
        harness.engine().rootContext()->setContextProperty("cardModel", &model);
        // As the open island on Home tells it.
        desk.setRequestsShown(true);
        service.start();
    }
    // Stops the service while the members still exist; they are destroyed only after this body, so
    // a signal sent during the stop still finds the model.
    ~ApprovalRoadTest() override { service.stop(); }

    void showCard()
    {
        // As the urgent pane does: a card of its own for each request.
        root = harness.show(R"(
import QtQuick
import Skerrow.Home.Cards
Item {
    Repeater {
        model: cardModel.waiting ? [cardModel.requestID] : []
        delegate: ApprovalCard { width: 640; height: 300; model: cardModel }
    }
}
)",
                            640, 300);
        ASSERT_TRUE(root);
    }

    /// A helper started the way a run of `entrypoint` starts it, once the card shows its request.
    std::unique_ptr<ChildProcess> waiting(const std::string& name, const char* entrypoint = "cli")
    {
        // Counted before the helper starts, so the wait is for one more request than before. With
        // two already waiting, a third helper is ready once the desk holds three.
        const std::size_t before = desk.pendingPermissions().size();
        ChildProcess::Options options;
        options.environment = {{"CLAUDE_CODE_ENTRYPOINT", entrypoint}};
        auto child = std::make_unique<ChildProcess>(std::vector<std::string>{helper}, payload(name), options);
        EXPECT_TRUE(waitUntil([&] { return desk.pendingPermissions().size() > before; }));
        return child;
    }

    /// In the card of the request shown now.
    void click(const char* name)
    {
        // Drawn once, so that the new card is laid out where the pointer goes.
        harness.grab();
        // Looked up at each click, because a card is made per request and an item kept from an
        // earlier one would belong to another card.
        QQuickItem* item = drawn(name);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible()) << name;
        // Scene coordinates, since the click is sent to the window and not to the item.
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre);
    }

    // The Repeater places its cards directly under the root, beside itself, so the direct children
    // are searched. If several match, the last one is used; with no card, or no such item inside
    // it, the result is null.
    QQuickItem* drawn(const char* name) const
    {
        QQuickItem* card = nullptr;
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == "approvalCard") card = child;
        }
        return card ? card->findChild<QQuickItem*>(name) : nullptr;
    }

    void arm()
    {
        // Moves the scheduler and, with it, the model's clock past the arming delay without real
        // waiting; the events are then processed so the card can react before a click.
        scheduler.advance(ApprovalPane::armDelay);
        QCoreApplication::processEvents();
    }

    std::string finished(ChildProcess& child)
    {
        // The service that answers the helper lives in this same process, so the wait goes through
        // waitUntil before the child is collected.
        EXPECT_TRUE(waitUntil([&] { return !child.running(); }));
        EXPECT_TRUE(child.finish());
        // The helper exits with 0 whatever was decided; the decision is in its output alone.
        EXPECT_EQ(child.exitCode(), 0);
        return child.output();
    }

    // Declared first, so the temporary home exists before the members below read their folders
    // from the environment.
    TempHome home;
    MemoryPreferences preferences;
    ManualScheduler scheduler;
    // The service and the model both take references from the desk, so it is declared before them.
    PermissionDesk desk{scheduler, [this] { return Date{start + scheduler.now()}; }};
    TestSessionFeeds feeds{preferences, UserFolders::fromEnvironment(), scheduler,
                           [this] { return Date{start + scheduler.now()}; }};
    SessionsService service{preferences, UserFolders::fromEnvironment(),
                            scheduler,   [this] { return Date{start + scheduler.now()}; },
                            desk,        feeds.feeds()};
    ApprovalCardModel model{{.scheduler = scheduler,
                             .clock = [this] { return Date{start + scheduler.now()}; },
                             .showing = desk.showing(),
                             .home = home.path().string(),
                             .answer =
                                 [this](PermissionAnswer answer) {
                                     // Noted before the desk gets the answer, because the answer
                                     // is moved away on the next statement. The list shows up in
                                     // the failure message of the pill test.
                                     decisions.push_back(answer.id + " " +
                                                         std::string(PermissionDecisions::rawValue(answer.decision)));
                                     desk.answer(std::move(answer));
                                 }}};
    std::vector<std::string> decisions;
    DesignHarness harness;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(ApprovalRoadTest, eachPillGivesTheHelperItsDocument)
{
    // Allow and deny are each tried under both entrypoints. The terminal pill expects empty
    // output: the helper ends without giving a decision.
    const struct {
        const char* fixture;
        const char* entrypoint;
        const char* pill;
        std::string output;
    } cases[] = {
        {"i_manual_nothing.Bash.json", "cli", "approvalAllow", allowOutput},
        {"i_manual_edit.Edit.json", "cli", "approvalDeny", denyOutput},
        {"p_ask_empty.Bash.json", "sdk-cli", "approvalAllow", allowOutput},
        {"p_write_empty.Bash.json", "sdk-cli", "approvalDeny", denyOutput},
        {"p_edit_allow.Edit.json", "sdk-cli", "approvalTerminal", ""},
    };
    showCard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto child = waiting(c.fixture, c.entrypoint);
        ASSERT_TRUE(model.waiting());
        // Not armed yet: the click is dropped and the helper keeps waiting.
        click(c.pill);
        QCoreApplication::processEvents();
        EXPECT_TRUE(child->running());
        // Needed in each round: a new request starts disarmed even though earlier rounds have
        // already advanced the scheduler.
        arm();
        click(c.pill);
        EXPECT_EQ(finished(*child), c.output) << testing::PrintToString(decisions);
        // The next round must begin with no request on the card, or its own request would not be
        // the one shown.
        EXPECT_TRUE(waitUntil([&] { return !model.waiting(); }));
    }
}

TEST_F(ApprovalRoadTest, threeWaitingShowTheOldestAndTheCount)
{
    showCard();
    // Each call returns only after its request has reached the desk or the wait has run out, which
    // fixes the order of arrival.
    auto first = waiting("i_manual_nothing.Bash.json");
    auto second = waiting("p_ask_empty.Bash.json", "sdk-cli");
    auto third = waiting("i_manual_edit.Edit.json");
    const std::string oldest = desk.pendingPermissions().front().id;
    EXPECT_EQ(model.requestID().toStdString(), oldest);
    ASSERT_TRUE(drawn("approvalMore"));
    // Three are waiting and one is on the card, which leaves "+2". Once the first is answered, two
    // are waiting and the count falls to "+1".
    EXPECT_EQ(drawn("approvalMore")->property("text").toString(), "+2");
    EXPECT_EQ(drawn("approvalCommand")->property("text").toString(), "ls -la");

    arm();
    click("approvalAllow");
    EXPECT_EQ(finished(*first), allowOutput);
    ASSERT_TRUE(waitUntil([&] { return model.more() == "+1"; }));
    EXPECT_FALSE(model.armed()) << "the next request gets a disarmed card";
    EXPECT_TRUE(second->running());
    EXPECT_TRUE(third->running());
}

TEST_F(ApprovalRoadTest, aWithdrawnRequestLeavesAndALateClickAnswersNothing)
{
    showCard();
    auto child = waiting("i_manual_nothing.Bash.json");
    arm();
    // Copied while the request is still shown, as the model moves on once it is withdrawn.
    const QString shownID = model.requestID();
    // Killing the helper is what withdraws the request: nobody is left to receive an answer.
    child->kill();
    ASSERT_TRUE(child->finish());
    ASSERT_TRUE(waitUntil([&] { return !model.waiting(); }));

    // The click raced the withdrawal: the card's own id no longer waits.
    model.answer(shownID, ApprovalCardModel::Allow);
    auto next = waiting("i_manual_edit.Edit.json");
    // Sent to the model directly, with the old id, while another request is waiting: the id
    // decides, not what happens to be on the card.
    model.answer(shownID, ApprovalCardModel::Deny);
    EXPECT_TRUE(next->running()) << "an answer for the old request never reaches the new one";
    arm();
    click("approvalDeny");
    // The deny document also shows that the late Allow had no effect on this request, and that it
    // could still be answered normally.
    EXPECT_EQ(finished(*next), denyOutput);
}
