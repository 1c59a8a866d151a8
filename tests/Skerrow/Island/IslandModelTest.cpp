/*
 * Exercises the service graph together with its island: the order of creation and start, module
 * switches, the polling policy, launch arguments, the first-open and what's-new cards, the tray
 * file and permission prompts. Most tests build a started graph, take the island from it, change
 * preferences and call applyPreferences to have them acted on. Delays run on the manual scheduler,
 * where advance(0) runs what is already due. Work outside that clock, such as the socket, tray
 * files and prompt callbacks, is awaited with waitUntil or waitForWork.
 */
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Bluetooth/AccessoryBatteryService.h"
#include "Skerrow/Features/Calendar/WeatherService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Features/Usage/PlanUsageService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/Skerrow/Island/TestIsland.h"
#include "tests/support/CategoryLog.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/RawSocket.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <filesystem>

using namespace skerrow;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class IslandModelTest : public test::IslandGraphTest {
protected:
    // Gives back a graph whose services are already live. The arguments play the part of the
    // command line and are fixed when the graph is made, so a test needs a new graph for each set.
    std::unique_ptr<ServiceGraph> makeGraph(std::vector<std::string> arguments = {})
    {
        auto graph = std::make_unique<ServiceGraph>(
            test::graphContext(preferences, notifications, scheduler, std::move(arguments)));
        graph->startServices();
        return graph;
    }

    // The tests take the presence of this file as the sign that the sessions service is listening.
    fs::path hookSocket() const { return home.dataFolder() / "hook.sock"; }
};

std::vector<std::string> serviceNames(const QObject& graph)
{
    std::vector<std::string> names;
    // Qt keeps children in the order they were added, so this list is also the order in which the
    // services were made. Only direct children are seen.
    for (const QObject* child : graph.children()) {
        const std::string name = child->metaObject()->className();
        // Cuts off the namespace: in "skerrow::MediaService" the last colon is at 8, so the name
        // starts at 9. Without a colon rfind gives npos, and adding 1 wraps to 0, which keeps the
        // whole name.
        if (name.ends_with("Service")) names.push_back(name.substr(name.rfind(':') + 1));
    }
    return names;
}

}  // namespace

TEST_F(IslandModelTest, servicesAreMadeInOrderAndStartedOnlyOnceTheGraphMarksThemLive)
{
    // Made before the graph, so the passes that run during its construction are caught too.
    test::CategoryLog log("com.vardel.brimlet.modules");
    // Built directly and not with makeGraph(), which would start the services before the checks in
    // between.
    const auto graph = std::make_unique<ServiceGraph>(test::graphContext(preferences, notifications, scheduler));
    EXPECT_EQ(
        serviceNames(*graph),
        (std::vector<std::string>{
            "MediaService", "AudioTapService", "CalendarService", "SessionsService", "ClaudeHookService",
            "CodexHookService", "GeminiHookService", "CopilotHookService", "CursorHookService", "OpenCodePluginService",
            "AgentInsightService", "AskIslandService", "UsageService", "PlanUsageService", "CodexUsageService",
            "BatteryService", "VolumeHUDService", "PrivacyUseService", "AppBadgeService", "NotificationMirrorService",
            "GitHubStatusService", "TimerService", "StayAwakeService", "DownloadsService", "RemindersService",
            "ScreenshotService", "ClipboardService", "WeatherService", "BluetoothService", "AccessoryBatteryService",
            "BackgroundService", "HotkeyService", "CameraService", "TeleprompterService", "RegionWatchService",
            "ShortcutsService", "MeetingService", "TrayService", "UpdaterService",
            // The music card's outputs and lyrics and the quick note's mirror, made with the cards.
            "AudioOutputService", "LyricsService", "NotesMirrorService",
            // Plugged in with the module pass.
            "MessagesCodeService"}));
    // Making the services and starting them are two steps; until the second, the sessions, the
    // socket and the media stay down.
    EXPECT_FALSE(graph->servicesLive());
    EXPECT_FALSE(graph->sessions().isStarted());
    EXPECT_FALSE(fs::exists(hookSocket())) << "nothing accepts before the window exists";
    EXPECT_FALSE(graph->media().isActive());

    graph->startServices();
    graph->startServices();  // a second call changes nothing
    // One line per pass: before the services are live only the calendar and the plan usage come up, and the
    // modules that are off go down; the pass after starts the rest.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "módulos: startCalendar startReminders startMeetings startPlanUsage "
                               "stopNotificationMirror stopMessagesCode stopGitHub",
                               "módulos: serviços ativos",
                               "módulos: startMedia startCalendar startReminders startMeetings startSessions "
                               "startPlanUsage startCodexTimer startBattery startVolumeHUD startPrivacyUse "
                               "startAppBadge stopNotificationMirror stopMessagesCode stopGitHub startTimer",
                           }));
    EXPECT_TRUE(graph->servicesLive());
    EXPECT_TRUE(graph->sessions().isStarted());
    EXPECT_TRUE(fs::exists(hookSocket()));
    EXPECT_TRUE(graph->media().isActive());
}

TEST_F(IslandModelTest, theAgentsModuleSuspendsAndStartsTheSessionsService)
{
    preferences.set("module.agents", false);
    test::CategoryLog log("com.vardel.brimlet.modules");
    const auto graph = makeGraph();
    // Looks at each line since the graph was made, so even a brief start would be noticed.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("startSessions"), std::string::npos) << line;
    EXPECT_FALSE(graph->sessions().isStarted());
    EXPECT_FALSE(fs::exists(hookSocket()));

    preferences.set("module.agents", true);
    // The graph is already live, so this pass alone has to start the service that the first one
    // left out.
    graph->applyPreferences();
    EXPECT_TRUE(graph->sessions().isStarted());
    EXPECT_TRUE(fs::exists(hookSocket()));

    preferences.set("module.agents", false);
    graph->applyPreferences();
    EXPECT_FALSE(graph->sessions().isStarted());
    EXPECT_FALSE(fs::exists(hookSocket()));
    // Switching the module off drops the server object as well as its socket file.
    EXPECT_EQ(graph->sessions().server(), nullptr);
}

TEST_F(IslandModelTest, everyPollerGetsThePolicyOfOpenCloseConcealmentAndWaitingRequests)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    // Compares the island's own policy and the copies held by five services. Flags left out of the
    // expected value take their defaults, so each check also states what must not be set.
    const auto expectEveryPoller = [&](const PollingPolicy& expected) {
        EXPECT_EQ(model->pollingPolicy(), expected);
        EXPECT_EQ(graph->media().policy(), expected);
        EXPECT_EQ(graph->weather().policy(), expected);
        EXPECT_EQ(graph->sessions().policy(), expected);
        EXPECT_EQ(graph->plan().policy(), expected);
        EXPECT_EQ(graph->accessoryBattery().policy(), expected);
    };
    {
        SCOPED_TRACE("open");
        // The blocks share one graph and build on each other: the request raised in the second
        // still counts when the third closes the island.
        model->intent().open();
        expectEveryPoller({.islandOpen = true});
    }
    {
        SCOPED_TRACE("a request waits");
        PendingPermission request;
        request.id = "r1";
        // Emits the service's signal by hand, which leaves out the socket and tests only the path
        // from the signal to the pollers.
        emit graph->sessions().permissions().pendingPermissionsChanged({request});
        // The request shows in the wings, a live activity of its own.
        expectEveryPoller({.islandOpen = true, .liveActivity = true, .pendingRequest = true});
        EXPECT_TRUE(model->attention());
    }
    {
        SCOPED_TRACE("closed and concealed");
        model->intent().close();
        // Closing clears islandOpen, but concealment leaves the request and its live activity in
        // place, so the pollers still hear of them.
        model->setConcealed(true);
        expectEveryPoller({.concealed = true, .liveActivity = true, .pendingRequest = true});
    }
    {
        SCOPED_TRACE("the request answered: every reading pauses");
        emit graph->sessions().permissions().pendingPermissionsChanged({});
        scheduler->advance(0.4);  // the wings give back their room
        expectEveryPoller({.concealed = true});
        // Concealed with no activity and no request is the one state among these that counts as
        // idle.
        EXPECT_TRUE(model->pollingPolicy().idleConcealed());
    }
}

TEST_F(IslandModelTest, aRealRequestOnTheHookSocketPacesThePollersUntilTheAgentsAreSwitchedOff)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    test::RawSocket helper(hookSocket().string());
    ASSERT_TRUE(helper.connected());
    // The two raw strings join into a single JSON object.
    ASSERT_TRUE(helper.send(R"({"hook_event_name":"PermissionRequest","session_id":"s1","cwd":"/tmp/proj",)"
                            R"("tool_name":"Bash","tool_input":{"command":"ls -la"}})"));
    // Ends only the sending side: the request is complete, while the connection stays open for an
    // answer.
    helper.halfClose();
    // The data comes through a real socket, which the manual scheduler does not drive, so this
    // waits for it to arrive.
    ASSERT_TRUE(test::waitUntil([&] { return model->pollingPolicy().pendingRequest; }));
    EXPECT_TRUE(graph->sessions().policy().pendingRequest);
    EXPECT_TRUE(model->attention());

    preferences.set("module.agents", false);
    graph->applyPreferences();
    EXPECT_FALSE(model->pollingPolicy().pendingRequest);
    EXPECT_FALSE(model->attention());
    // The read ends when the service closes its side; no bytes means that the request was neither
    // allowed nor denied.
    EXPECT_EQ(helper.readToEnd(), "") << "the request goes back to the agent's terminal";
}

TEST_F(IslandModelTest, launchArgumentsActAfterTheirDelays)
{
    {
        SCOPED_TRACE("--abrir agenda opens Home a second later");
        // With --abrir given twice the first one counts: the tab ends up as Home, which agenda
        // stands for, and not as tray. Edit mode needs no delay and is on before the island has
        // been shown.
        const auto graph = makeGraph({"--abrir", "agenda", "--abrir", "tray", "--editar-inicio"});
        IslandModel* const model = &graph->island();
        EXPECT_TRUE(model->editingHome());
        scheduler->advance(3);
        EXPECT_FALSE(model->expanded()) << "the delay counts from the island's first frame";
        model->islandShown();
        // 0.99 and then 0.01 put the opening at exactly one second after islandShown(), whatever
        // time passed before it.
        scheduler->advance(0.99);
        EXPECT_FALSE(model->expanded());
        scheduler->advance(0.01);
        EXPECT_TRUE(model->expanded());
        EXPECT_EQ(model->tab(), IslandTab::home);
    }
    {
        SCOPED_TRACE("--abrir sessions while the agents module is off");
        preferences.set("module.agents", false);
        const auto graph = makeGraph({"--abrir", "sessions"});
        IslandModel* const model = &graph->island();
        model->islandShown();
        scheduler->advance(1);
        EXPECT_TRUE(model->expanded());
        // The tab asked for is unavailable, so the island opens all the same but falls back to
        // Home.
        EXPECT_EQ(model->tab(), IslandTab::home);
        // The blocks share the preferences, so the module goes back to its default for the next
        // graph.
        preferences.remove("module.agents");
    }
    {
        SCOPED_TRACE("--abrir tray");
        const auto graph = makeGraph({"--abrir", "tray"});
        IslandModel* const model = &graph->island();
        model->islandShown();
        scheduler->advance(1);
        EXPECT_EQ(model->tab(), IslandTab::tray);
    }
}

TEST_F(IslandModelTest, theMoodItemStandsUntilTheNextSessionList)
{
    const auto graph = makeGraph({"--carinha", "approval"});
    IslandModel* const model = &graph->island();
    model->islandShown();
    // Gives back a copy of the item or nothing, looked up afresh at each call, because the list
    // changes between the checks.
    const auto agents = [&] {
        for (const auto& item : model->activities().items()) {
            if (item.id == "agents") return std::optional<ActivityItem>(item);
        }
        return std::optional<ActivityItem>();
    };
    // The item comes 1.5 s after the island is shown: not yet at 1.49, but there after 0.01 more.
    scheduler->advance(1.49);
    EXPECT_FALSE(agents());
    scheduler->advance(0.01);
    ASSERT_TRUE(agents());
    EXPECT_EQ(agents()->detail, "Agente pedindo aprovação");
    EXPECT_EQ(agents()->tone, ActivityTone::warning);
    EXPECT_TRUE(model->activityVisible());
    EXPECT_TRUE(model->pollingPolicy().liveActivity);

    // An empty list of sessions replaces the item at once, with no time advanced, and the activity
    // goes with it.
    emit graph->sessions().sessionsChanged({});
    EXPECT_FALSE(agents());
    EXPECT_FALSE(model->activityVisible());
}

// A working agent lights a star in the left wing only while a season look is in force and its switch is on;
// without them the closed island keeps the agents' indicator alone, in wings of 72.
TEST_F(IslandModelTest, openAndCloseCyclesShowTheIslandClosedThenOpen)
{
    // Asks for two cycles, each of which opens and then closes the island, so four changes are
    // expected.
    const auto graph = makeGraph({"--abrir-fechar", "2"});
    IslandModel* const model = &graph->island();
    model->islandShown();
    model->islandShown();  // the island shows only once
    std::vector<std::pair<double, bool>> changes;
    QObject::connect(model, &IslandModel::expandedChanged,
                     [&](bool open) { changes.emplace_back(scheduler->now(), open); });
    // Past the heap's trim, 5 s after the last close.
    scheduler->advance(10);
    ASSERT_EQ(changes.size(), 4u);
    // A cycle waits 0.35 s, opens, and closes 0.45 s later. The second starts at 0.8 s, which
    // gives 0.8 + 0.35 = 1.15 and 1.15 + 0.45 = 1.6.
    const double times[] = {0.35, 0.8, 1.15, 1.6};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(changes[i].first, times[i], 1e-9);
        // Even entries are openings and odd ones closings.
        EXPECT_EQ(changes[i].second, i % 2 == 0);
    }
    // The plan usage tick is the shortest of the services' timers.
    for (const double deadline : scheduler->deadlines()) {
        EXPECT_GE(deadline, PlanUsageService::tick) << "only the services' timers are left";
    }
}

TEST_F(IslandModelTest, switchingModulesOffStopsTheirWork)
{
    const auto graph = makeGraph();
    // Deadlines are absolute times on the scheduler's clock and not time left, so a timer of 300 s
    // started at 0 is found at 300 until it fires or is removed.
    const auto codexTimerAt = [&](double deadline) {
        const auto all = scheduler->deadlines();
        return std::find(all.begin(), all.end(), deadline) != all.end();
    };
    EXPECT_TRUE(codexTimerAt(300));
    // Another pass with the modules unchanged starts nothing twice.
    graph->applyPreferences();
    graph->startServices();
    const auto all = scheduler->deadlines();
    // Another start under the same conditions would leave a second deadline at 300, so the count
    // shows whether the pass repeats its work.
    EXPECT_EQ(std::count(all.begin(), all.end(), 300.0), 1) << "one Codex timer";
    EXPECT_TRUE(graph->media().isRunning());

    // Given a phase, a total and a cycle, so that the comparison with a default timer below proves
    // all three are cleared.
    CountdownTimer running;
    running.state.phase = CountdownTimer::Phase::running;
    running.state.total = 60;
    running.cycle = CountdownTimer::Cycle{};
    graph->timer().setTimer(running);

    // Moves the clock so that a timer started again gets 310; at time 0 it could not be told from
    // the old one at 300.
    scheduler->advance(10);
    preferences.apply({{"module.usage", false}, {"module.timer", false}, {"module.media", false}});
    graph->applyPreferences();
    EXPECT_FALSE(codexTimerAt(300)) << "the Codex timer is gone";
    EXPECT_EQ(graph->timer().timer(), CountdownTimer{});
    EXPECT_FALSE(graph->media().isActive());
    EXPECT_TRUE(graph->plan().isSuspended());

    preferences.apply({{"module.usage", true}, {"module.timer", true}, {"module.media", true}});
    graph->applyPreferences();
    EXPECT_TRUE(codexTimerAt(310)) << "a fresh timer, 300 s from now";
    EXPECT_TRUE(graph->media().isActive());
    EXPECT_FALSE(graph->plan().isSuspended());
}

TEST_F(IslandModelTest, anOpenIslandKeepsAHiddenTabButLeavesAnUnavailableOne)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    model->intent().open();
    // Runs what is due now, so the island has taken up the intent before the tab is chosen.
    scheduler->advance(0);
    model->setTab(IslandTab::clipboard);
    preferences.set("hiddenTabs", "clipboard");
    graph->applyPreferences();
    // Hiding a tab does not pull an open island away from it; the change waits for the close and
    // the next pass.
    EXPECT_EQ(model->tab(), IslandTab::clipboard);

    model->intent().close();
    scheduler->advance(0);
    // The preferences are the same as before; only the closed state makes this pass leave the
    // hidden tab.
    graph->applyPreferences();
    EXPECT_EQ(model->tab(), IslandTab::home);

    preferences.remove("hiddenTabs");
    model->intent().open();
    scheduler->advance(0);
    model->setTab(IslandTab::clipboard);
    // Switching the module off makes the tab unavailable and not just hidden, so the island leaves
    // it while still open.
    preferences.set("module.clipboard", false);
    graph->applyPreferences();
    EXPECT_EQ(model->tab(), IslandTab::home);
    EXPECT_TRUE(model->tabLayout().isUnavailable(IslandTab::clipboard));
}

TEST_F(IslandModelTest, firstOpenAndWhatsNewStoreTheirDecisions)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    EXPECT_EQ(model->firstOpenStatus(), "dismissed");
    model->decideFirstOpen(true);
    EXPECT_EQ(preferences.string("firstOpenStatus"), "pending");
    model->finishFirstOpen(true);
    EXPECT_EQ(preferences.string("firstOpenStatus"), "completed");
    // Edit mode is on beforehand so that reopening the checklist has to end it.
    model->setEditingHome(true);
    model->reopenFirstOpen();
    scheduler->advance(0);
    EXPECT_EQ(model->firstOpenStatus(), "pending");
    EXPECT_FALSE(model->editingHome());
    EXPECT_TRUE(model->expanded());
    model->intent().close();

    // With true the version is stored at once and no card is made.
    model->decideWhatsNew("0.1.0", true);
    EXPECT_FALSE(model->whatsNew());
    EXPECT_EQ(preferences.string("whatsNewSeenVersion"), "0.1.0");

    // Forgets the version just stored, so the check below can tell that false makes the card but
    // stores nothing yet.
    preferences.remove("whatsNewSeenVersion");
    model->decideWhatsNew("0.1.0", false);
    ASSERT_TRUE(model->whatsNew());
    EXPECT_EQ(model->whatsNew()->version, "0.1.0");
    EXPECT_EQ(model->property("whatsNewVersion").toString(), "0.1.0") << "what the card shows";
    EXPECT_TRUE(model->property("whatsNewTitles").toString().startsWith("Notas e cronômetro · "));
    EXPECT_FALSE(preferences.string("whatsNewSeenVersion"));
    model->intent().open();
    scheduler->advance(0);
    // Opening the island is what marks the card as seen, and the version stored is the running
    // app's, not the one passed above.
    EXPECT_EQ(preferences.string("whatsNewSeenVersion"), std::string(DiagnosticsCollector::appVersion()));
    // The card stays for as long as the island is open, although it is already marked as seen; the
    // close removes it.
    EXPECT_TRUE(model->whatsNew());
    model->intent().close();
    scheduler->advance(0);
    EXPECT_FALSE(model->whatsNew());
    EXPECT_EQ(model->property("whatsNewVersion").toString(), "");
}

TEST_F(IslandModelTest, theChecklistOpenedByItselfClosesWhenLeftAlone)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    model->reopenFirstOpen();
    // Checks one second before the limit, and then one second past it, so the close has to fall
    // between the two.
    scheduler->advance(FirstOpenState::openAlone - 1);
    EXPECT_TRUE(model->expanded());
    scheduler->advance(2);
    EXPECT_FALSE(model->expanded()) << "the pointer never came";

    // The pointer that comes over it keeps it as long as it stays.
    model->reopenFirstOpen();
    // The pointer comes well before the limit. Twice the limit then passes with it in place, so
    // its presence must cancel the close and not just delay it.
    scheduler->advance(1);
    model->hoverChanged(true);
    scheduler->advance(2 * FirstOpenState::openAlone);
    EXPECT_TRUE(model->expanded());
    // Once the pointer has been there, a leave closes the checklist as it does any open island.
    model->hoverChanged(false);
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded());
}

TEST_F(IslandModelTest, theTrayFileGoesUnlessItIsKeptOnQuit)
{
    const auto graph = makeGraph();
    IslandModel* const model = &graph->island();
    const fs::path tray = home.dataFolder() / "tray.json";
    // A valid tray file without items, written by hand so that its presence does not depend on the
    // tray saving anything.
    const std::string empty = R"({"items":[],"version":1})";
    test::writeFile(tray, empty);
    graph->applyPreferences();
    // The tray may still be working on its files after the pass, so the check waits for that to
    // end.
    graph->tray().waitForWork();
    EXPECT_TRUE(fs::exists(tray));
    // With nothing stored for trayKeepOnQuit, the file is kept.
    model->trayWillQuit();
    EXPECT_TRUE(fs::exists(tray));

    preferences.set("trayKeepOnQuit", false);
    graph->applyPreferences();
    graph->tray().waitForWork();
    // Switching the preference off removes the file in the same pass, without waiting for a quit.
    EXPECT_FALSE(fs::exists(tray));
    // Put back so that the removal on quit is tested apart from the one just seen.
    test::writeFile(tray, empty);
    // The file must be gone when this returns, as there is no later moment to finish the work in a
    // real quit.
    model->trayWillQuit();
    EXPECT_FALSE(fs::exists(tray));
}

TEST_F(IslandModelTest, aPermissionPromptHoldsTheIslandOpenUntilItEnds)
{
    auto graph = makeGraph();
    IslandModel* model = &graph->island();
    std::function<void()> finished;
    // The model passes in the function that ends the prompt. The test keeps it and calls it when
    // the user is supposed to have answered.
    model->awaitPermission([&](std::function<void()> done) { finished = std::move(done); });
    scheduler->advance(0);
    EXPECT_TRUE(model->expanded());
    EXPECT_TRUE(model->awaitingPermission());
    // The prompt may start later than the request for it, so finished is empty until this has
    // waited.
    ASSERT_TRUE(test::waitUntil([&] { return bool(finished); }));
    finished();
    EXPECT_FALSE(model->awaitingPermission());
    // No pointer ever came to the island, so nothing holds it once the prompt is over.
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded());

    // An answer can outlive the island, so the kept function must do nothing once the graph and
    // its model are destroyed.
    graph.reset();
    finished();  // the model is gone: nothing happens
}

TEST_F(IslandModelTest, thePermissionPillShowsOnlyWhileAPromptRuns)
{
    auto graph = makeGraph();
    IslandModel* model = &graph->island();
    // One entry for each prompt, in the order they started, so a test can end them in any order.
    std::vector<std::function<void()>> finished;
    const auto prompt = [&] {
        model->awaitPermission([&](std::function<void()> done) { finished.push_back(std::move(done)); });
    };

    // A pop-up of the open island still up as the prompt ends (a folder chooser's menu, say) holds the island,
    // but asks the user nothing.
    prompt();
    scheduler->advance(0);
    ASSERT_TRUE(test::waitUntil([&] { return finished.size() == 1; }));
    // Taken while the prompt still runs, so the island passes from one hold to the other without a
    // gap in which it could close.
    std::shared_ptr<void> popup = model->keepOpen();
    ASSERT_TRUE(popup);
    finished[0]();
    EXPECT_FALSE(model->awaitingPermission());
    EXPECT_TRUE(model->expanded());
    popup.reset();
    // Giving up the pop-up's hold must not bring the pill back; only the prompts count for it.
    EXPECT_FALSE(model->awaitingPermission());
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded());

    // Two prompts at once: until both have ended.
    prompt();
    prompt();
    // Three in all: the prompt already ended above and the two new ones, which are entries 1 and
    // 2.
    ASSERT_TRUE(test::waitUntil([&] { return finished.size() == 3; }));
    finished[1]();
    // Ending one of two must not clear the state, so it follows the number still running and not
    // the last answer.
    EXPECT_TRUE(model->awaitingPermission());
    finished[2]();
    EXPECT_FALSE(model->awaitingPermission());
}
