/*
 * Starts the application's delegate over a temporary home and checks what shows from outside: the
 * panel's place and visibility, the model's state, stored preferences, files and the hook socket.
 * The fixture owns what the delegate works on, such as the preferences store, the workspace events
 * and a staged desktop, so a test acts by setting a preference, emitting a signal or passing
 * links, then reads the result. Effects that come through the event loop are awaited with
 * waitUntil. Tests about delays pass a ManualScheduler, whose time moves only when they advance
 * it.
 */
#include "Skerrow/Shell/AppDelegate.h"
#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DesktopWindows.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/GlobalPointer.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PermissionGate.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Platform/WorkspaceEvents.h"
#include "Skerrow/Settings/ConfigSync.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "Skerrow/Shell/StatusItem.h"
#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Island/ManualHide.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/CategoryLog.h"
#include "tests/support/ForeignEdits.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <filesystem>

// Statically linked QML plugins have to be imported in the executable itself; otherwise the linker
// may drop them and the engine cannot find their modules when the windows load.
Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_HomePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

/// A desktop whose windows and active application the test sets.
class StagedDesktop : public DesktopWindows {
public:
    // The full-screen test uses this same name for "our own window", so the two have to change
    // together.
    StagedDesktop() : DesktopWindows("Brimlet") {}
    std::vector<FullscreenRule::Window> fullscreenWindows() override
    {
        // Counted here, so that a test can tell a look at the desktop from no look even when the
        // answer is the same.
        ++reads;
        return windows;
    }
    std::optional<std::string> frontmostApplication() override { return frontmost; }

    // Changing these fields notifies nobody: the delegate sees new values only at its next look,
    // which a test has to bring about.
    std::vector<FullscreenRule::Window> windows;
    std::optional<std::string> frontmost;
    int reads = 0;
};

}  // namespace

// Googletest builds a new fixture for each test, so preferences and files do not carry over from
// one to the next. Delegates are locals of the test body and are therefore destroyed before the
// fixture's members, which they hold by reference.
class AppDelegateTest : public testing::Test {
protected:
    // Returns a delegate that has already run its start-up. The default scheduler is made anew for
    // each call and runs in real time.
    std::unique_ptr<AppDelegate> launch(std::vector<std::string> arguments = {},
                                        std::shared_ptr<Scheduling> scheduler = std::make_shared<MainScheduler>())
    {
        auto delegate = unlaunched(std::move(arguments), std::move(scheduler));
        delegate->launch();
        return delegate;
    }

    // Builds the delegate without starting it, for tests that compare the state before and after
    // launch(). The arguments are those after the program's path.
    std::unique_ptr<AppDelegate> unlaunched(std::vector<std::string> arguments = {},
                                            std::shared_ptr<Scheduling> scheduler = std::make_shared<MainScheduler>())
    {
        // The path goes in front as in a real argument list. reopen() differs: its callers give
        // the whole list, path included.
        arguments.insert(arguments.begin(), "/usr/bin/brimlet");
        // `scheduler` and `arguments` are passed without a move because the delegate's context
        // below takes them too; services and delegate have to share one clock.
        auto* services = new ServiceGraph({.defaults = store->preferences(),
                                           .folders = UserFolders::fromEnvironment(),
                                           .notifications = notifications,
                                           .scheduler = scheduler,
                                           .arguments = arguments,
                                           .now = wallClock});
        // The engine holds the delegate's theme as its singleton: one engine for each delegate, as in a run.
        auto* engine = new QQmlEngine;
        auto delegate = std::make_unique<AppDelegate>(
            AppDelegate::Context{*services, *store, UserFolders::fromEnvironment(), notifications, std::move(arguments),
                                 workspace, std::move(scheduler), displayOptions, desktop, pointer, *engine});
        // The services and the engine go with the delegate, after its panel, as they do at the end of a run.
        services->setParent(delegate.get());
        // QObject's own destructor deletes the children, so the delegate's members are gone by
        // then. The parenting also lets a test reach the services through
        // findChild<ServiceGraph*>().
        engine->setParent(delegate.get());
        return delegate;
    }

    // The offscreen platform cannot shape or fade windows, and says so each time.
    void TearDown() override
    {
        // Runs after the test body, so warnings given while the delegate was being destroyed count
        // as well. ADD_FAILURE does not stop the loop, and each unexpected warning is reported.
        for (const QString& warning : test::takeWarnings()) {
            if (!warning.startsWith("This plugin does not support")) ADD_FAILURE() << warning.toStdString();
        }
    }

    // Has to stay above `store`, whose file path is taken from it while the members are being
    // initialised.
    test::TempHome home;
    std::unique_ptr<PreferencesStore> store = std::make_unique<PreferencesStore>(
        (home.configFolder() / "preferences.json").string());
    AppNotifications notifications;
    WorkspaceEvents workspace;
    DisplayOptions displayOptions;
    StagedDesktop desktop;
    GlobalPointer pointer;
};

// Pairs a signal with a name for SCOPED_TRACE. The member pointer lets one loop emit different
// signals on the same object, as long as they take no arguments.
struct WorkspaceSignal {
    const char* name;
    void (WorkspaceEvents::*signal)();
};

TEST_F(AppDelegateTest, thePanelIsAToolWindowAtTheTopCentreShapedToWhatTheClosedIslandDraws)
{
    const auto delegate = launch();
    IslandPanel* panel = delegate->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const Qt::WindowFlags flags = panel->flags();
    for (const auto flag :
         {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus}) {
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    }
    // Expected places are taken from the screen's geometry, which need not start at the origin or
    // have a fixed size.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(panel->geometry().top(), screen.top());
    EXPECT_EQ(panel->geometry().center().x(), screen.center().x());
    EXPECT_EQ(panel->islandRect().size(), QSize(212, 31));
    EXPECT_EQ(panel->islandRect().top(), 0);
    // Without a compositor the window keeps only the handle that an idle island shows on a screen without a notch.
    const QRect island = panel->islandRect();
    // The handle is 140 wide and centred in the 212 of the island's rectangle: (212 − 140) / 2 =
    // 36 on each side.
    EXPECT_EQ(panel->mask().boundingRect(), QRect(island.x() + 36, 0, 140, 18));
    // The bar as drawn, 200 × 28: the island's rectangle keeps room for it to swell under the pointer.
    store->preferences().set("noNotchBarStyle", std::string("alwaysVisible"));
    // Centred likewise: (212 − 200) / 2 = 6 on each side, and 31 − 28 = 3 below.
    const QRect bar(island.x() + 6, 0, 200, 28);
    ASSERT_TRUE(test::waitUntil([&] { return panel->mask().boundingRect() == bar; }));
    // QRect's bottomLeft() is the last pixel inside the rectangle, here in row 27, so a square
    // corner would contain it. The bounding rectangle alone cannot tell the two shapes apart.
    EXPECT_FALSE(panel->mask().contains(bar.bottomLeft())) << "round bottom corners";
    EXPECT_TRUE(panel->mask().contains(bar.topLeft())) << "square top corners";
    EXPECT_EQ(delegate->model().diagnosticsState(), "tab=home size=normal firstOpenCard=false");
}

TEST_F(AppDelegateTest, preferenceChangesReachTheModel)
{
    const auto delegate = launch();
    // Both keys are set in one call and only the size is awaited. The ring is checked straight
    // after, which holds only if the two changes reach the model together.
    store->preferences().apply({{"islandSize", "half"}, {"notchRing", true}});
    ASSERT_TRUE(test::waitUntil([&] { return delegate->model().islandSize() == IslandSize::half; }));
    EXPECT_TRUE(delegate->model().ringOn());
    EXPECT_EQ(delegate->model().islandSizePanel(), IslandSize::half);
}

TEST_F(AppDelegateTest, thePreferencesWindowIsOnlyEverHidden)
{
    const auto delegate = launch();
    EXPECT_EQ(delegate->preferencesWindow(), nullptr);
    // A list with nothing but the program's path carries no link, and that is what opens the
    // preferences window. It does not exist before this.
    delegate->reopen({"/usr/bin/brimlet"});
    QQuickView* window = delegate->preferencesWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), "Preferências");
    EXPECT_EQ(window->size(), QSize(760, 520));
    EXPECT_EQ(window->minimumSize(), QSize(720, 500));
    // Waits out the fade-in, so that the close below starts from a fully shown window.
    ASSERT_TRUE(test::waitUntil([&] { return window->opacity() == 1.0; }));

    window->close();
    ASSERT_TRUE(test::waitUntil([&] { return !window->isVisible(); }));
    delegate->openPreferences();
    // The same pointer as before the close: the window was hidden and shown again, not destroyed
    // and rebuilt.
    EXPECT_EQ(delegate->preferencesWindow(), window);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AppDelegateTest, aSecondAfterLaunchANewUserGetsTheFirstOpenCardAndTheWelcomeOnRequest)
{
    // The argument is what asks for the welcome window. The scheduler is the real one, so the wait
    // lasts until the decision about a second after launch.
    auto delegate = launch({"--boas-vindas"});
    ASSERT_TRUE(test::waitUntil([&] { return delegate->onboardingWindow() != nullptr; }));
    EXPECT_EQ(delegate->onboardingWindow()->title(), "Boas-vindas");
    EXPECT_EQ(delegate->onboardingWindow()->size(), QSize(420, 420));
    EXPECT_EQ(store->preferences().string("firstOpenStatus"), "pending");
    EXPECT_EQ(store->preferences().boolean("onboardingSeen"), true);
    EXPECT_EQ(store->preferences().string("whatsNewSeenVersion"), std::string(DiagnosticsCollector::appVersion()));
    EXPECT_EQ(delegate->model().diagnosticsState(), "tab=home size=normal firstOpenCard=true");

    // A later launch finds the stored status and decides nothing again.
    delegate.reset();
    // Set back to false to leave a trace: a second decision would turn it true again, as the first
    // one did. The store outlives the first delegate, which makes the next launch a later one of
    // the same user.
    store->preferences().set("onboardingSeen", false);
    const auto later = launch();
    // The condition never holds, so this only runs the event loop for 1300 ms, past the moment at
    // which the first launch decided.
    test::waitUntil([] { return false; }, 1300);
    EXPECT_EQ(store->preferences().string("firstOpenStatus"), "pending");
    EXPECT_EQ(store->preferences().boolean("onboardingSeen"), false);
    EXPECT_EQ(later->onboardingWindow(), nullptr);
    // A status still "pending" does not open the island again; only the launch that made the
    // decision did.
    EXPECT_FALSE(later->model().expanded());
}

// Closed, the island is a small dark handle a new user would not know for anything.
TEST_F(AppDelegateTest, aNewUsersFirstStartOpensTheIslandOnItsChecklist)
{
    auto delegate = launch();
    ASSERT_TRUE(test::waitUntil([&] { return store->preferences().string("firstOpenStatus").has_value(); }));
    EXPECT_EQ(store->preferences().string("firstOpenStatus"), "pending");
    // The stored status and the opening of the island are awaited separately, so the test does not
    // depend on their happening in the same turn of the event loop.
    ASSERT_TRUE(test::waitUntil([&] { return delegate->model().expanded(); }));
    EXPECT_EQ(delegate->model().diagnosticsState(), "tab=home size=normal firstOpenCard=true");
}

TEST_F(AppDelegateTest, aUserWithOurHooksInClaudeCodeIsNoNewUserThoughTheFileIsReadLate)
{
    // The file has to be there before launch. Its command is built from the service's own helper
    // path, so that the hook is recognised as ours.
    test::writeFile(home.path() / ".claude" / "settings.json",
                    ClaudeHookSettings::install(
                        std::nullopt, ClaudeHookSettings::command(ClaudeHookService::applicationHelperPath())));
    const auto clock = std::make_shared<test::ManualScheduler>();
    const auto delegate = launch({}, clock);
    const ClaudeHookService& claude = delegate->findChild<ServiceGraph*>()->claudeHooks();
    // Taken before the clock moves. If the reading thread has already delivered, the decision need
    // not wait, and the check below is skipped instead of depending on the thread's speed.
    const bool readLate = !claude.isKnown();
    // The moment of the decision; the file's state is most likely still on its way from its reading thread.
    clock->advance(1.0);
    if (readLate) EXPECT_FALSE(store->preferences().string("firstOpenStatus")) << "the decision waits for the file";
    // The manual clock stands still during this wait, so what completes the decision is the
    // arrival of the file's state and not another timer.
    ASSERT_TRUE(test::waitUntil([&] { return store->preferences().string("firstOpenStatus").has_value(); }));
    // A new user would have "pending" here, and the welcome counts as seen although no window was
    // opened.
    EXPECT_EQ(store->preferences().string("firstOpenStatus"), "dismissed");
    EXPECT_EQ(store->preferences().boolean("onboardingSeen"), true);
    EXPECT_EQ(delegate->onboardingWindow(), nullptr);
}

TEST_F(AppDelegateTest, theConfigurationFileFollowsThePreferencesBothWays)
{
    const auto delegate = launch();
    const fs::path file = home.dataFolder() / "config.json";
    ASSERT_TRUE(fs::exists(file)) << "written from the preferences at launch";
    Preferences& preferences = store->preferences();

    // An editor's save: a new file renamed over the old one.
    test::writeFile(home.dataFolder() / ".config.json.new", R"({"version": 1, "openTab": "lastUsed"})");
    // The rename puts a different file under the same name, so following the edit takes more than
    // watching the file that was there at launch.
    fs::rename(home.dataFolder() / ".config.json.new", file);
    ASSERT_TRUE(test::waitUntil([&] { return preferences.string("openTabPreference") == "lastUsed"; }));
    // Taking the edit in leaves the file byte for byte as the editor saved it; the preference it
    // changed is not written back.
    EXPECT_EQ(test::readFile(file), R"({"version": 1, "openTab": "lastUsed"})");

    preferences.set("hiddenTabs", "usage");
    // The other direction: the one name in the preference becomes a list of one entry in the file.
    ASSERT_TRUE(test::waitUntil([&] { return SkerrowConfig::load(file.string()).hiddenTabs.size() == 1; }));
    // That write replaced the user's text, and the text was kept as the single backup. The write
    // at launch left none.
    EXPECT_EQ(SkerrowConfig::backups(file.string()).size(), 1u);
    EXPECT_TRUE(delegate->configSync().hasBackup());

    delegate->configSync().undo();
    ASSERT_TRUE(test::waitUntil([&] { return preferences.string("hiddenTabs") == ""; }));
    // Undo brings back the exact bytes, not an equivalent rewrite, lets the preferences follow,
    // and uses up the backup.
    EXPECT_EQ(test::readFile(file), R"({"version": 1, "openTab": "lastUsed"})");
    EXPECT_EQ(SkerrowConfig::backups(file.string()).size(), 0u);
}

// An agent's request that comes in during start-up must not meet a window still being built.
TEST_F(AppDelegateTest, theHookSocketAcceptsOnlyOnceTheWindowExists)
{
    const fs::path socket = home.dataFolder() / "hook.sock";
    const auto delegate = unlaunched();
    // Building the delegate alone must not create the socket; that belongs to launch().
    EXPECT_FALSE(fs::exists(socket));
    delegate->launch();
    // Nothing is awaited here: window and socket both have to exist by the time launch() returns.
    ASSERT_NE(delegate->panel(), nullptr);
    EXPECT_TRUE(delegate->panel()->isVisible());
    EXPECT_TRUE(fs::exists(socket));
    delegate->quit();
}

TEST_F(AppDelegateTest, aPermissionPromptHoldsTheIslandOpenAndQuitRemovesTheHookSocket)
{
    auto delegate = launch();
    const fs::path socket = home.dataFolder() / "hook.sock";
    ASSERT_TRUE(fs::exists(socket));

    bool ran = false;
    PermissionGate& gate = delegate->model();
    // The gate runs the given work once the prompt may appear and counts the prompt as open until
    // `done` is called. Work that never calls it would leave the model awaiting permission.
    gate.awaitPermission([&](std::function<void()> done) {
        ran = true;
        done();
    });
    // Checked before the event loop runs again, so the hold starts with the request itself.
    EXPECT_TRUE(delegate->model().panelOpen()) << "a permission prompt holds the island open";
    ASSERT_TRUE(test::waitUntil([&] { return ran; }));
    EXPECT_FALSE(delegate->model().awaitingPermission());

    delegate->quit();
    // The delegate is still alive here, so it is quit() that removes the socket and not the
    // destructor.
    EXPECT_FALSE(fs::exists(socket));
}

TEST_F(AppDelegateTest, aWakeOrAnotherWorkspaceRelayoutsTheIslandOnceTheScreensAreCalm)
{
    // A returning user of this version: a first-open or what's-new card would relayout the island a second
    // after launch.
    store->preferences().set("firstOpenStatus", std::string("dismissed"));
    store->preferences().set("whatsNewSeenVersion", std::string(DiagnosticsCollector::appVersion()));
    const auto delegate = launch();
    IslandPanel& panel = *delegate->panel();
    const QRect placed = panel.geometry();
    for (const auto& event :
         {WorkspaceSignal{"wake", &WorkspaceEvents::woke}, WorkspaceSignal{"space", &WorkspaceEvents::spaceChanged}}) {
        SCOPED_TRACE(event.name);
        // Moved 40 right and 60 down by hand, so that a return to `placed` can only come from a
        // new layout.
        panel.setGeometry(placed.translated(40, 60));
        emit(workspace.*event.signal)();
        EXPECT_NE(panel.geometry(), placed) << "only the calm pass relayouts, not the notice itself";
        EXPECT_TRUE(test::waitUntil([&] { return panel.geometry() == placed; }));
    }

    // Another application leaves the screens alone.
    panel.setGeometry(placed.translated(40, 60));
    emit workspace.applicationActivated();
    // Something that should not happen gives no condition to wait for, so the event loop simply
    // runs for 600 ms before the position is compared.
    QTest::qWait(600);
    EXPECT_NE(panel.geometry(), placed);
}

TEST_F(AppDelegateTest, anotherApplicationOrWorkspaceConcealsAtOnceAndAgainWhenSettled)
{
    const auto clock = std::make_shared<test::ManualScheduler>();
    const auto delegate = launch({}, clock);
    IslandPanel& panel = *delegate->panel();
    ASSERT_TRUE(panel.isVisible());
    // Each pass puts the panel's visibility back in line with the concealment, so a panel hidden behind the
    // delegate's back shows which passes ran.
    for (const auto& event : {WorkspaceSignal{"activation", &WorkspaceEvents::applicationActivated},
                              WorkspaceSignal{"space", &WorkspaceEvents::spaceChanged}}) {
        SCOPED_TRACE(event.name);
        panel.hide();
        emit(workspace.*event.signal)();
        EXPECT_TRUE(panel.isVisible()) << "at once";
        panel.hide();
        // 0.69 s is just short of the second look and the next 0.01 s completes the 0.7 s, which
        // pins the delay from both sides.
        clock->advance(0.69);
        EXPECT_FALSE(panel.isVisible());
        clock->advance(0.01);
        EXPECT_TRUE(panel.isVisible()) << "0.7 s later";
    }

    // A second notice replaces the pending second look instead of adding one.
    emit workspace.applicationActivated();
    // Counted from the first notice: its second look was due at 0.7 s. The notice at 0.5 s moves
    // it to 1.2 s, so the panel hidden by hand is still hidden at 0.7 s and back at 1.2 s.
    clock->advance(0.5);
    emit workspace.spaceChanged();
    panel.hide();
    clock->advance(0.2);
    EXPECT_FALSE(panel.isVisible()) << "the first notice's second look was cancelled";
    clock->advance(0.5);
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(AppDelegateTest, aFullScreenWindowOfTheActiveApplicationHidesTheIslandUnlessItIsAllowed)
{
    const auto clock = std::make_shared<test::ManualScheduler>();
    const auto delegate = launch({}, clock);
    IslandPanel& panel = *delegate->panel();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const Rect covering{double(screen.x()), double(screen.y()), double(screen.width()), double(screen.height())};
    // Ten narrower than the screen: the window has to cover all of it to count.
    const Rect smaller{covering.x, covering.y, covering.width - 10, covering.height};

    // One scene with the two settings that judge it; `hidden` is the expected outcome.
    struct Case {
        const char* name;
        bool hideInFullscreen;
        std::optional<std::string> allowed;
        std::optional<std::string> frontmost;
        std::vector<FullscreenRule::Window> windows;
        bool hidden;
    };
    // Only the first row hides the island, and the others each take away one condition for it. The
    // third also shows that the allowed names are a list split at commas, with the space after a
    // comma ignored: "XClock, mpv" allows mpv.
    const std::vector<Case> cases = {
        {"the active player covers the screen", true, std::nullopt, "mpv", {{"mpv", covering, 0}}, true},
        {"the setting is off", false, std::nullopt, "mpv", {{"mpv", covering, 0}}, false},
        {"the player is allowed", true, "XClock, mpv", "mpv", {{"mpv", covering, 0}}, false},
        {"another application is active", true, std::nullopt, "Firefox", {{"mpv", covering, 0}}, false},
        {"the window leaves part of the screen", true, std::nullopt, "mpv", {{"mpv", smaller, 0}}, false},
        {"our own window", true, std::nullopt, "Brimlet", {{"Brimlet", covering, 0}}, false},
        {"the full-screen window closed", true, std::nullopt, "mpv", {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        desktop.frontmost = test.frontmost;
        desktop.windows = test.windows;
        store->preferences().set(ConcealSettings::allowedKey, test.allowed.value_or(""));
        store->preferences().set(ConcealSettings::fullscreenKey, test.hideInFullscreen);
        // The preference may be unchanged from the last case: an activation looks again all the same.
        emit workspace.applicationActivated();
        // No waiting: the first look happens while the signal is being emitted. Panel and model
        // are compared separately because the two have to agree.
        EXPECT_EQ(panel.isVisible(), !test.hidden);
        EXPECT_EQ(delegate->model().concealed(), test.hidden);
    }

    // The player goes full screen only after it became active: the second look, once things settled, sees it.
    desktop.frontmost = "mpv";
    desktop.windows = {};
    emit workspace.applicationActivated();
    ASSERT_TRUE(panel.isVisible());
    desktop.windows = {{"mpv", covering, 0}};
    // Nothing has told the delegate of the new window. Only the second look, 0.7 s after the
    // activation, can find it.
    clock->advance(0.7);
    EXPECT_FALSE(panel.isVisible());
}

// Each look at the scene asks the desktop for its windows: a change of another preference asks nothing.
TEST_F(AppDelegateTest, onlyAChangeOfTheConcealmentSettingsLooksAtTheDesktopAgain)
{
    const auto delegate = launch();
    QStringList heard;
    // Connected after launch. Qt calls a signal's receivers in the order they were connected, so
    // once a key is heard here, those connected during launch have been called for it.
    QObject::connect(store.get(), &PreferencesStore::changed, [&heard](const QStringList& keys) { heard += keys; });
    // `heard` is never cleared, so each call needs a key not used before, or the wait would return
    // at once. The key's length is passed on because a string_view need not end in a null
    // character.
    const auto changeAndWait = [&](std::string_view key, const auto& value) {
        store->preferences().set(key, value);
        return test::waitUntil([&] { return heard.contains(QString::fromUtf8(key.data(), qsizetype(key.size()))); });
    };
    ASSERT_TRUE(changeAndWait(ConcealSettings::fullscreenKey, true));
    // The baseline comes after a first change of a concealment setting. That it is above zero
    // shows that the counter works, without which the equality below would prove nothing.
    const int reads = desktop.reads;
    EXPECT_GT(reads, 0);

    ASSERT_TRUE(changeAndWait("test.unrelated", true));
    EXPECT_EQ(desktop.reads, reads);

    ASSERT_TRUE(changeAndWait(ConcealSettings::allowedKey, std::string("mpv")));
    EXPECT_GT(desktop.reads, reads);
}

TEST_F(AppDelegateTest, aManualHideEndsOnTheSchedulersClockAndGivesUpTheKeyboard)
{
    const auto clock = std::make_shared<test::ManualScheduler>();
    const auto delegate = launch({}, clock);
    IslandPanel& panel = *delegate->panel();
    IslandModel& model = delegate->model();

    // Allowed first, so that the hide has something to take away.
    panel.setKeyboardAllowed(true);
    model.onManualHide(ManualHide::minutes(2));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(model.concealed());
    EXPECT_FALSE(panel.keyboardAllowed());
    // Two minutes are 120 s: still hidden at 119.9 s, back at 120.1 s.
    clock->advance(119.9);
    EXPECT_FALSE(panel.isVisible());
    clock->advance(0.2);
    EXPECT_TRUE(panel.isVisible()) << "back when the end timer fires, whatever the wall clock says";
    EXPECT_FALSE(model.concealed());

    // A new hide replaces the one before and its timer.
    model.onManualHide(ManualHide::minutes(5));
    model.onManualHide(ManualHide::untilShown());
    // 600 s is well past the 300 s of the replaced hide; its timer, had it survived, would have
    // shown the panel.
    clock->advance(600);
    EXPECT_FALSE(panel.isVisible()) << "until shown outlasts the five minutes it replaced";
    model.onToggleManualHide();
    EXPECT_TRUE(panel.isVisible());

    // Until tomorrow ends at the next local midnight.
    const Date now = wallClock();
    // The expected end is computed with the same rule and the local time zone, then reached on the
    // manual clock as a distance from now.
    const auto midnight = ManualHide::untilTomorrow().end(now, Calendar::current().timeZoneIdentifier());
    ASSERT_TRUE(midnight);
    model.onManualHide(ManualHide::untilTomorrow());
    ASSERT_FALSE(panel.isVisible());
    // Stops five seconds before midnight, then goes five seconds past it. The margin absorbs the
    // real time between this reading of the clock and the hide's own; max() keeps the step from
    // being negative in the day's last seconds.
    clock->advance(std::max(0.0, *midnight - now - 5));
    EXPECT_FALSE(panel.isVisible());
    clock->advance(10);
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(AppDelegateTest, linksGivenAtLaunchRunInOrderOnceItHasFinished)
{
    // The order matters: run the other way round, the close would come last and leave the island
    // shut. "--demo" is no link and is passed over.
    const auto delegate = unlaunched({"brimlet://close", "brimlet://open?tab=tray", "--demo"});
    EXPECT_FALSE(delegate->model().intent().expanded());
    delegate->launch();
    EXPECT_TRUE(delegate->model().intent().expanded()) << "the later link runs last";
    EXPECT_EQ(delegate->model().tab(), IslandTab::tray);
}

TEST_F(AppDelegateTest, aLaterLaunchHandsOverItsLinksAndTheRefusedOnesOnlySayWhy)
{
    const auto delegate = launch();
    // Collects the lines of this log category from here on, so launch itself adds nothing to the
    // comparison below.
    test::CategoryLog log("com.vardel.brimlet.links");
    delegate->reopen({"/usr/bin/brimlet", "brimlet://open"});
    EXPECT_TRUE(delegate->model().intent().expanded());
    EXPECT_TRUE(delegate->panel()->keyboardAllowed()) << "an open without a tab takes the keyboard";
    // The first link is valid: the scheme's case does not matter and the slashes may be missing.
    // It closes the island; the three after it are refused without undoing that.
    delegate->reopen({"/usr/bin/brimlet", "BRIMLET:close", "brimlet://fly", "https://example.com/open?tab=tray",
                      "brimlet://note?text=%ZZ"});
    EXPECT_FALSE(delegate->model().intent().expanded());
    EXPECT_EQ(delegate->preferencesWindow(), nullptr) << "a launch with links opens no window";
    // Three lines for four links, in the order given: unknown action, wrong scheme, and a broken
    // percent escape. The accepted link logs nothing.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Brimlet: URL ignorada (ação desconhecida ou inválida)",
                                                     "Brimlet: URL ignorada (esquema errado)",
                                                     "Brimlet: URL ignorada (ação desconhecida ou inválida)"}));

    delegate->reopen({"/usr/bin/brimlet", "brimlet://hide?minutes=5"});
    EXPECT_FALSE(delegate->panel()->isVisible());
    delegate->reopen({"/usr/bin/brimlet", "brimlet://show"});
    EXPECT_TRUE(delegate->panel()->isVisible());
}

TEST_F(AppDelegateTest, aNoteLinkAppendsToTheQuickNoteAndMakesTheFirstOne)
{
    const auto delegate = launch();
    const fs::path note = home.dataFolder() / "nota.txt";
    // open() takes links alone, without the program's path that reopen() expects first.
    delegate->open({"brimlet://note?text=Oi"});
    EXPECT_EQ(test::readFile(note), "Oi") << "no note yet: the link makes it";

    test::writeFile(note, "compras");
    // The text is percent-decoded as UTF-8, so %C3%A3 becomes ã, while a plus sign stays a plus
    // and is not read as a space. The second link holds only blanks and adds neither text nor an
    // empty line.
    delegate->open({"brimlet://note?text=leite%20e%20p%C3%A3o+", "brimlet://note?text=%20%20"});
    // The old note did not end in a line break, so one is put between it and the new text.
    EXPECT_EQ(test::readFile(note), "compras\nleite e pão+");

    // These two bytes cannot occur in UTF-8. Decoding the note and saving it again would alter
    // them, so the link's text is dropped instead.
    test::writeFile(note, "\xff\xfe");
    delegate->open({"brimlet://note?text=Oi"});
    EXPECT_EQ(test::readFile(note), "\xff\xfe") << "a note that is not UTF-8 is left alone";
}

TEST_F(AppDelegateTest, aNoteLinkKeepsEveryLineAnotherProgramWritesMeanwhile)
{
    const auto delegate = launch();
    const fs::path note = home.dataFolder() / "nota.txt";
    test::writeFile(note, "");
    int sent = 0;
    // The line break ends the number: without it, a search for "deles 1" would also be satisfied
    // by "deles 12".
    const auto line = [](int n) { return "deles " + std::to_string(n) + "\n"; };
    // The other program adds 150 numbered lines while our links append to the same file. The first
    // function makes its edit, the second tells whether that edit is still there, and the last
    // sends one of our links.
    const auto lost = test::foreignEditsLost(
        note, 150, [&](const std::string& bytes, int n) { return bytes + line(n); },
        [&](const std::string& bytes, int n) { return bytes.find(line(n)) != std::string::npos; },
        [&] { delegate->open({"brimlet://note?text=nosso%20" + std::to_string(sent++)}); });
    // Only the other program's lines are judged here. The texts of our own links are not looked
    // for until the one sent below, when the file is quiet.
    EXPECT_EQ(lost, std::vector<int>{}) << "after " << sent << " links";
    delegate->open({"brimlet://note?text=fim"});
    EXPECT_TRUE(test::readFile(note).ends_with("\nfim")) << "with nobody else writing, the link's text goes in";
}

TEST_F(AppDelegateTest, theTrayIconFollowsItsPreference)
{
    const auto delegate = launch();
    EXPECT_EQ(delegate->statusItem(), nullptr);
    store->preferences().set("showMenuBarIcon", true);
    ASSERT_TRUE(test::waitUntil([&] { return delegate->statusItem() != nullptr; }));
    StatusItem* item = delegate->statusItem();
    store->preferences().set("islandSize", "half");
    ASSERT_TRUE(test::waitUntil([&] { return delegate->model().islandSize() == IslandSize::half; }));
    // The same pointer, so the icon was neither removed nor rebuilt in between.
    EXPECT_EQ(delegate->statusItem(), item) << "another preference keeps the icon as it is";
    // The text "true" and not the boolean: it is not converted, and the icon that was showing goes
    // away.
    store->preferences().set("showMenuBarIcon", "true");
    ASSERT_TRUE(test::waitUntil([&] { return delegate->statusItem() == nullptr; })) << "not a Bool: no icon";
}

TEST_F(AppDelegateTest, keysTypedIntoTheIslandReachTheModelWithControlForCommand)
{
    const auto delegate = launch();
    IslandModel& model = delegate->model();
    const std::vector<IslandTab> visible = model.tabLayout().visible();
    // The test needs a second visible tab for the 2 key to lead to.
    ASSERT_GE(visible.size(), 2u);
    model.intent().open();
    const auto type = [&](int key, Qt::KeyboardModifiers modifiers) {
        // Sent straight to the panel and handled before sendEvent returns, so the test needs
        // neither keyboard focus nor a wait.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(delegate->panel(), &event);
    };
    type(Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(model.tab(), visible[0]) << "only Control stands for Command";
    type(Qt::Key_2, Qt::ControlModifier);
    // Digits count the visible tabs from 1, so 2 picks index 1.
    EXPECT_EQ(model.tab(), visible[1]);
    type(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(model.intent().expanded());
}
