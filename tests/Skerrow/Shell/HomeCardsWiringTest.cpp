/*
 * Checks that the service graph joins Home's cards, the island and the services behind them. For
 * approvals, a real hook helper process sends a recorded request, the sessions service passes it
 * to the approval card, and the answer comes back as the helper's output. The other tests call a
 * card or Home directly and look for the effect on the island, the camera or the preferences
 * callback. Scheduler and clock are real, so what happens later is waited for with waitUntil(). No
 * view is drawn: the tests themselves tell the models what is shown.
 */
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/ApprovalCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeModel.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace skerrow;

namespace {

// Compared with the helper's output as a whole, so the order of the keys and the absence of a
// final line break count too.
const std::string allowOutput =
    R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})";

/// The composition root's card models, fed by the real sessions service and the real hook helper.
class HomeCardsWiringTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Built here rather than as a plain member because it needs the members around it. Of its
        // services only the sessions are started, as the helper has to reach them.
        services = std::make_unique<ServiceGraph>(ServiceGraph::Context{.defaults = preferences.preferences(),
                                                                        .folders = folders,
                                                                        .notifications = notifications,
                                                                        .scheduler = std::make_shared<MainScheduler>(),
                                                                        .arguments = {"brimlet"},
                                                                        .now = wallClock});
        services->sessions().start();
    }

    // Starts the helper with a recorded event as its input and the entry point in its environment,
    // which is how a run says where it came from. The caller keeps the pointer for as long as the
    // process is to be watched.
    std::unique_ptr<test::ChildProcess> helper(const std::string& fixture, const char* entrypoint)
    {
        test::ChildProcess::Options options;
        options.environment = {{"CLAUDE_CODE_ENTRYPOINT", entrypoint}};
        return std::make_unique<test::ChildProcess>(
            std::vector<std::string>{BRIMLET_HOOK_PATH},
            test::readFixture("claude-code/events/PermissionRequest/" + fixture), options);
    }

    // The order matters. The temporary home comes before the folders read from the environment,
    // these before the preferences file placed in them, and the graph is last, so it goes before
    // everything it uses.
    test::TempHome home;
    UserFolders folders = UserFolders::fromEnvironment();
    PreferencesStore preferences{folders.configFolder() + "/preferences.json"};
    AppNotifications notifications;
    std::unique_ptr<ServiceGraph> services;
};

}  // namespace

TEST_F(HomeCardsWiringTest, theApprovalCardAnswersARunWithoutATerminalThroughTheService)
{
    ApprovalCardModel& card = services->approvalCard();
    AgentsCardModel& agents = services->agentsCard();
    // Home carries the cards to its urgent pane and grid.
    EXPECT_EQ(services->home().approvalCard(), &card);
    EXPECT_EQ(services->home().agentsCard(), &agents);
    EXPECT_EQ(services->home().usageCard(), &services->usageCard());
    IslandModel& island = services->island();
    // Opened before the helper starts: with the island closed the request would be handed back at
    // once and the card would never wait.
    island.intent().open();
    ASSERT_TRUE(test::waitUntil([&] { return island.expanded(); }));
    ASSERT_EQ(island.tab(), IslandTab::home);
    // Stands for a view that draws the card; its address is all that tells one view from another.
    QObject view;
    card.setCardShown(&view, true);

    auto child = helper("p_ask_empty.Bash.json", "sdk-cli");
    ASSERT_TRUE(test::waitUntil([&] { return card.waiting(); }));
    EXPECT_EQ(card.command(), "ls -la");
    EXPECT_EQ(card.folder(), "/home/dev/shop-api") << "not under this user's home";
    // An ASSERT, because the next line reads the first row.
    ASSERT_FALSE(agents.empty());
    EXPECT_EQ(agents.rows().front().toMap().value("status").toString(), "Aprovar ›");

    // Waiting is not yet ready to be answered: the card arms itself some time after it is shown.
    // The request's ID goes with the answer, which ties it to the request on screen.
    ASSERT_TRUE(test::waitUntil([&] { return card.armed(); }));
    card.answer(card.requestID(), ApprovalCardModel::Allow);
    // The process must have ended before its output is read, or only part of the answer might be
    // there.
    ASSERT_TRUE(test::waitUntil([&] { return !child->running(); }));
    ASSERT_TRUE(child->finish());
    EXPECT_EQ(child->output(), allowOutput);
    EXPECT_FALSE(card.waiting());
    // Settled here: the session works on without waiting for the agent's next event.
    ASSERT_FALSE(agents.empty());
    EXPECT_EQ(agents.rows().front().toMap().value("status").toString(), "Pensando…");
}

TEST_F(HomeCardsWiringTest, aRunWithoutATerminalIsHeldWhileTheOpenIslandShowsHomeUntilReadAndHidden)
{
    IslandModel& island = services->island();
    // The closed island is the first half of the comparison: the same event and entry point as
    // below, with only the island's state different.
    auto unheld = helper("p_ask_empty.Bash.json", "sdk-cli");
    ASSERT_TRUE(test::waitUntil([&] { return !unheld->running(); }));
    ASSERT_TRUE(unheld->finish());
    EXPECT_EQ(unheld->output(), "") << "the island is closed: handed back at once";

    // No view of Home exists here: the island's own state is what says the request can be answered.
    island.intent().open();
    ASSERT_TRUE(test::waitUntil([&] { return island.expanded(); }));
    auto held = helper("p_ask_empty.Bash.json", "sdk-cli");
    ApprovalCardModel& card = services->approvalCard();
    ASSERT_TRUE(test::waitUntil([&] { return card.waiting(); }));
    // Still running while the card waits: the helper does not end until its request is settled.
    EXPECT_TRUE(held->running());

    // Another tab hides the card once the user could read it there: the request goes back to its run.
    QObject view;
    // The card has to be shown and armed first, so that hiding it counts as a request the user had
    // the chance to read.
    card.setCardShown(&view, true);
    ASSERT_TRUE(test::waitUntil([&] { return card.armed(); }));
    island.setTab(IslandTab::shortcuts);
    ASSERT_TRUE(test::waitUntil([&] { return !held->running(); }));
    ASSERT_TRUE(held->finish());
    // Empty output carries no decision, neither allow nor deny, just as for the run that was never
    // held.
    EXPECT_EQ(held->output(), "");
    EXPECT_FALSE(services->approvalCard().waiting());
}

TEST_F(HomeCardsWiringTest, theAgentsCardOpensTheSessionsTabExceptWhileEditing)
{
    IslandModel& island = services->island();
    // The same call is made twice with only the editing state changed, so the first one staying
    // put is due to editing alone.
    island.setEditingHome(true);
    services->agentsCard().open();
    EXPECT_NE(island.tabName(), "sessions");
    island.setEditingHome(false);
    services->agentsCard().open();
    EXPECT_EQ(island.tabName(), "sessions");
}

TEST_F(HomeCardsWiringTest, theUsageCardOpensThePageWherePlanUsageIsSet)
{
    IslandModel& island = services->island();
    QStringList opened;
    // Replaces the route to the preferences window with a list of the sections asked for, so no
    // window is needed.
    services->openPreferencesSection = [&opened](const QString& section) { opened << section; };
    services->usageCard().openPreferences();
    EXPECT_EQ(opened, QStringList{"agents"});
    island.setEditingHome(true);
    services->usageCard().openPreferences();
    EXPECT_EQ(opened.size(), 1) << "the grid's actions rest while it is edited";
}

TEST_F(HomeCardsWiringTest, aMirrorOpenedOnHomeClosesWhenEditingTakesItsCardAway)
{
    Preferences& stored = preferences.preferences();
    stored.set("homeWidgets", "mirror,timer");
    stored.set("homeCustomized", true);
    // The mirror is 2 wide from column 0 and so covers columns 0 and 1; the timer takes column 2,
    // and the two do not overlap.
    stored.set("homeGrid", R"({"items":[{"widget":"mirror","w":2,"h":2,"col":0,"row":0},)"
                           R"({"widget":"timer","w":1,"h":1,"col":2,"row":0}]})");
    // As the delegate hands the store's change to the graph's route.
    services->applyPreferences({"homeWidgets", "homeCustomized", "homeGrid"});
    IslandModel& island = services->island();
    HomeModel& home = services->home();
    // The grid must hold the mirror before editing begins, since the test is about its card being
    // taken away.
    ASSERT_TRUE(test::waitUntil([&] { return home.layout().grid().item(HomeWidget::mirror).has_value(); }));
    home.setOnScreen(true);

    // Shown on another tab, the mirror stays open whatever Home does.
    island.setMirror(true, IslandTab::shortcuts);
    home.setEditing(true);
    // Ends the first round of editing, so that the later setEditing(true) is a change again.
    home.setEditing(false);
    EXPECT_TRUE(services->camera().mirrorOpen());

    // The same mirror, now opened on behalf of Home. The tab given here is the only difference
    // from the round before, and it decides whether editing closes it.
    island.setMirror(true, IslandTab::home);
    home.setEditing(true);
    EXPECT_FALSE(services->camera().mirrorOpen());
}

TEST_F(HomeCardsWiringTest, theAccessStripWritesTodayInTheApplicationsLanguage)
{
    // The calendar card is on and access was never given, so the strip asks for it, under the system's C locale.
    HomeModel& home = services->home();
    // The strip is read only after Home is expanded. The check on its kind is an ASSERT, as the
    // day means nothing on another strip.
    home.setExpanded(true);
    ASSERT_EQ(home.strip(), "calendarAccess");
    // Today's date differs from run to run, so its form is checked: a Portuguese day in capitals,
    // a full stop, a space and one or two digits, as in "SEG. 5". The anchors allow nothing before
    // or after it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(DOM|SEG|TER|QUA|QUI|SEX|SÁB)\\. \\d{1,2}$"))
                    .match(home.stripDay())
                    .hasMatch())
        << home.stripDay().toStdString();
    home.setExpanded(false);
}
