#include "Skerrow/Island/IslandPresences.h"

#include "Skerrow/Design/Theme.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/PresencePanel.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "SkerrowKit/Island/IslandScreenHost.h"

#include "tests/Skerrow/Island/TestIsland.h"
#include "tests/support/PreferenceFollow.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQuickItem>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Statically linked QML modules need their plugins referenced from the executable, or the linker
// may drop them and the QML imports fail at run time.
Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;

namespace {

/// Two screens side by side, "A" the main one: its presence hangs at the top centre of the other.
ScreenList twoScreens()
{
    // The names, safe tops and frames run in parallel, one entry per screen in the same order, and
    // the main index points into all three.
    ScreenList list;
    list.primaryBottom = 1080;
    list.names = {"A", "B"};
    list.safeTops = {0, 0};
    list.mainIndex = 0;
    for (const Rect& frame : {Rect{0, 0, 1920, 1080}, Rect{1920, 0, 1920, 1080}}) {
        PanelScreen screen;
        screen.frame = frame;
        list.frames.push_back(screen);
    }
    return list;
}

// In Qt's coordinates, 200 points wide and centred: 1920 + (1920 - 200) / 2 = 2780 on B and (1920
// - 200) / 2 = 860 on A.
const QRect presenceOfB(2780, 0, 200, 28);
const QRect presenceOfA(860, 0, 200, 28);

}  // namespace

// Holds a service graph, a placer and the presences under test, and counts the callbacks the
// presences make. The counters run on through a whole case, so looped cases compare against the
// total of all rounds.
class IslandPresencesTest : public test::IslandGraphTest {
protected:
    void SetUp() override
    {
        // The graph comes first because model() reads from it, and the context below needs the
        // model.
        graph = std::make_unique<ServiceGraph>(test::graphContext(preferences, notifications, scheduler));
        placer.screen.mode = ScreenMode::all;
        // The placer's clock follows the scheduler, so advancing the scheduler also lets the
        // cooldown between two moves run out.
        placer.uptime = [clock = scheduler] { return 100 + clock->now(); };
        presences = std::make_unique<IslandPresences>(IslandPresences::Context{
            .model = model(),
            .placer = placer,
            .face = face,
            .defaults = preferences,
            .scheduler = scheduler,
            // As the delegate's layout does: the host is found again and the presences follow.
            .relayout =
                [this] {
                    ++relayouts;
                    pass();
                },
            .applyConcealment = [this] { ++concealments; },
            .pointer = [this] { return pointer; },
            .openedIsland = [this] { ++openedIslands; },
        });
    }
    void TearDown() override
    {
        // Reset by hand rather than left to the destructor, so that the flush below comes after it
        // and while the other members are still alive.
        presences.reset();
        // A panel a case closed goes at its deferred delete: here, before the face and the theme it draws with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The offscreen platform can neither raise nor shape windows, and says so each time.
        for (const QString& warning : test::takeWarnings()) {
            // Any other warning fails the case, so trouble reported by the QML shows up even when
            // every expectation held.
            if (!warning.startsWith("This plugin does not support")) ADD_FAILURE() << warning.toStdString();
        }
    }

    IslandModel& model() { return graph->island(); }
    /// One layout pass over the two screens with the host the screen rules pick.
    void pass()
    {
        const auto host = placer.screenHost.hostIndex(placer.screen.mode, std::nullopt, screens.names, screens.safeTops,
                                                      screens.mainIndex);
        // The keys come from the same names as the host index, so the index fits the keys.
        presences->update(screens, IslandScreenHost::keys(screens.names), host);
    }
    void unplugB()
    {
        // All three lists shrink together to stay in step. B is the last entry, so A keeps its
        // index and remains the main screen.
        screens.names.pop_back();
        screens.safeTops.pop_back();
        screens.frames.pop_back();
    }
    /// The presence windows left once closed ones are gone.
    std::vector<std::string> shown()
    {
        // Qt holds deferred deletes back until control returns to an event loop, which these cases
        // do not run here, so they are sent by hand before the keys are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return presences->keys();
    }
    QQuickItem* handle(const std::string& key)
    {
        // The key must belong to a screen that has a presence now, as the panel is used unchecked.
        // Only a missing root item gives null.
        QQuickItem* root = presences->panel(key)->rootObject();
        return root ? root->findChild<QQuickItem*>("handle") : nullptr;
    }
    /// Opens the island where it is, as a hover does.
    void openIsland()
    {
        model().intent().open();
        // Lets the work that the open schedules run. A failed assertion after it leaves this
        // helper only, and the calling case goes on.
        scheduler->advance(1);
        ASSERT_TRUE(model().panelOpen());
    }

    // The order of the members matters: the face takes the theme's address, the follows call into
    // both, and the placer is built on the window. The presences refer to most of these, so they
    // come last and are destroyed first.
    std::unique_ptr<ServiceGraph> graph;
    DisplayOptions displayOptions;
    Theme theme{preferences, displayOptions};
    IslandFace face{preferences, &theme};
    // As the delegate puts them on the route.
    test::PreferenceFollow followTheme{preferences, Theme::preferenceKeys, [this] { theme.refresh(); }};
    test::PreferenceFollow followFace{preferences, IslandFace::preferenceKeys, [this] { face.readPreferences(); }};
    QWindow window;
    IslandPanelPlacer placer{window};
    ScreenList screens = twoScreens();
    // On B's presence by default, so a rest there passes the pointer check unless a case moves it
    // away.
    QPoint pointer = presenceOfB.center();
    int relayouts = 0;
    int concealments = 0;
    int openedIslands = 0;
    std::unique_ptr<IslandPresences> presences;
};

TEST_F(IslandPresencesTest, everyScreenButTheHostShowsAMiniNotchInModeAll)
{
    pass();
    ASSERT_EQ(shown(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(presences->hostKey(), "A");
    PresencePanel& b = *presences->panel("B");
    EXPECT_EQ(b.geometry(), presenceOfB);
    // The window is always laid out 200 wide here, so the mask's left edge is (200 - 140) / 2 =
    // 30, and (200 - 190) / 2 = 5 for the large notch further down.
    EXPECT_TRUE(b.isVisible());
    // Without a compositor the window keeps only the 140 × 18 notch at its top centre.
    EXPECT_EQ(b.mask().boundingRect(), QRect(30, 0, 140, 18));
    ASSERT_TRUE(handle("B"));
    EXPECT_TRUE(handle("B")->isVisible());
    EXPECT_EQ(handle("B")->size(), QSizeF(140, 18));

    // The handle's size follows its preference, window outline and all.
    preferences.set("miniNotchSize", "large");
    // There is no pass in between: the change of preference alone has to reach both the handle and
    // the mask.
    EXPECT_EQ(handle("B")->size(), QSizeF(190, 24));
    EXPECT_EQ(b.mask().boundingRect(), QRect(5, 0, 190, 24));

    // Its hairline: the sides and the bottom by default, all round with "full", none with "none".
    const auto outline = [&] { return handle("B")->findChild<QQuickItem*>("outline"); };
    ASSERT_TRUE(outline());
    EXPECT_TRUE(outline()->isVisible());
    EXPECT_EQ(outline()->property("closesTop"), false);
    preferences.set("miniNotchBorder", "full");
    EXPECT_EQ(outline()->property("closesTop"), true);
    preferences.set("miniNotchBorder", "none");
    EXPECT_FALSE(outline()->isVisible());

    preferences.set("noNotchBarStyle", "alwaysVisible");
    pass();
    // The handle may take a while to reach its new size, so this waits instead of comparing at
    // once.
    EXPECT_TRUE(test::waitUntil([&] { return handle("B")->size() == QSizeF(200, 28); })) << "the full bar";
    EXPECT_EQ(b.mask().boundingRect(), QRect(0, 0, 200, 28));

    // This closes B's panel, and shown() flushes its deletion, so the reference b must not be used
    // from here on.
    preferences.set("noNotchBarStyle", "activityOnly");
    pass();
    EXPECT_TRUE(shown().empty()) << "nothing until an activity shows";

    preferences.remove("noNotchBarStyle");
    // Each round returns to mode all, which shows that the presence is built again and not merely
    // absent from then on.
    for (ScreenMode mode : {ScreenMode::main, ScreenMode::choose}) {
        placer.screen.mode = mode;
        pass();
        EXPECT_TRUE(shown().empty());
        placer.screen.mode = ScreenMode::all;
        pass();
        EXPECT_EQ(shown(), (std::vector<std::string>{"B"}));
    }
}

TEST_F(IslandPresencesTest, withActivitiesOnlyThePresencesComeWithAnActivityAndMirrorIt)
{
    preferences.set("noNotchBarStyle", "activityOnly");
    pass();
    ASSERT_TRUE(shown().empty());
    graph->timer().onActivity(ActivityItem("timer", ActivityKind::timerRunning, "4:59"));
    // The model takes the activity up through the scheduler, so the panel is there only after time
    // has passed.
    scheduler->advance(1);
    ASSERT_TRUE(model().activityPanel());
    pass();
    ASSERT_EQ(shown(), (std::vector<std::string>{"B"}));
    PresencePanel& b = *presences->panel("B");
    const double wing = model().activityWing();
    // Each wing is cut off at 150 points and then to whole ones: a wing of 60.7 gives 200 + 2 × 60
    // = 320, and one of 180 gives 200 + 2 × 150 = 500.
    EXPECT_EQ(b.geometry().width(), 200 + 2 * int(std::min(wing, 150.0))) << "the bar with both wings";
    EXPECT_EQ(b.rootObject()->property("mirror"), true);
    EXPECT_FALSE(handle("B")->isVisible());
    EXPECT_EQ(b.mask().boundingRect(), QRect(QPoint(0, 0), b.geometry().size())) << "the whole mirror is kept";

    graph->timer().onActivity(std::nullopt);
    scheduler->advance(1);
    pass();
    EXPECT_TRUE(shown().empty()) << "and go with it";
}

TEST_F(IslandPresencesTest, restingOnAPresenceForTheOpenDelayMovesTheIslandThereOpen)
{
    pass();
    presences->entered("B");
    // Stops one millisecond short of the default delay of 0.09 seconds, so the next step lands
    // exactly on it.
    scheduler->advance(0.089);
    EXPECT_EQ(relayouts, 0);
    scheduler->advance(0.001);
    EXPECT_EQ(placer.screenHost.lastUsed, "B");
    EXPECT_EQ(relayouts, 1);
    EXPECT_EQ(concealments, 1) << "the new screen may hold a full-screen window";
    EXPECT_TRUE(model().expanded());
    EXPECT_TRUE(model().hovering());
    EXPECT_EQ(openedIslands, 1);
    // The island's screen loses its presence, the one it left gets one.
    EXPECT_EQ(presences->hostKey(), "B");
    EXPECT_EQ(shown(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(presences->panel("A")->geometry(), presenceOfA);
}

TEST_F(IslandPresencesTest, aMoveNeedsTheRestToLastAndThePointerOnThePresenceUnlessClicked)
{
    // A null delay stands for the preference being absent, which leaves the default of 0.09
    // seconds in force.
    struct Case {
        const char* name;
        nlohmann::json openOnHover;
        nlohmann::json openDelay;
        bool leaves;
        QPoint pointerAtTheEnd;
        bool moved;
    };
    // B's presence begins at x = 2780, so 2779 is still accepted while 2775 is not.
    const Case cases[] = {
        {"a longer delay", true, 0.4, false, presenceOfB.center(), true},
        {"left before the delay", true, nullptr, true, presenceOfB.center(), false},
        {"the pointer is elsewhere when it fires", true, nullptr, false, QPoint(2780 - 5, 10), false},
        {"one point beside the presence still counts", true, nullptr, false, QPoint(2780 - 1, 10), true},
        {"hovering does not open", false, nullptr, false, presenceOfB.center(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the last move so that A is the host again; after a round that moved, B would
        // otherwise have no presence to enter.
        placer.screenHost = {};
        pass();
        preferences.set("openOnHover", c.openOnHover);
        if (c.openDelay.is_null()) preferences.remove("openDelay");
        else preferences.set("openDelay", c.openDelay);
        presences->entered("B");
        if (c.leaves) {
            scheduler->advance(0.05);
            presences->exited("B");
        }
        // Set only after the rest began, because the pointer's place counts when the delay fires,
        // not when it starts.
        pointer = c.pointerAtTheEnd;
        // Just enough for the longest delay in the table.
        scheduler->advance(0.4);
        EXPECT_EQ(placer.screenHost.lastUsed == "B", c.moved);
        EXPECT_FALSE(presences->dwelling("B"));
        // Closes the island a move may have opened and lets the second of cooldown pass, so
        // neither holds up the next round.
        model().intent().close();
        scheduler->advance(2);
    }

    // A click moves at once wherever the pointer is, even without hover opening.
    placer.screenHost = {};
    pass();
    // Far from both presences, and hover opening is still off from the last row, so only the click
    // can cause the move.
    pointer = QPoint(0, 500);
    presences->clicked("B");
    EXPECT_EQ(placer.screenHost.lastUsed, "B");
}

TEST_F(IslandPresencesTest, anOpenIslandIsWaitedForWhileRestingAndClosedFirstOnAClick)
{
    pass();
    openIsland();
    presences->entered("B");
    // The open delay runs out first, then five retries find the island still open.
    scheduler->advance(0.09 + 5 * IslandPresences::waitRetry);
    EXPECT_FALSE(placer.screenHost.lastUsed) << "it waits while the island is open";
    EXPECT_TRUE(presences->dwelling("B"));
    model().intent().close();
    // Long enough for the island to close and for the next retry to notice it.
    scheduler->advance(2);
    EXPECT_EQ(placer.screenHost.lastUsed, "B") << "and moves once it has closed";

    // Back to A by a click: the island there is closed first, then moves.
    model().intent().close();
    scheduler->advance(2);
    pointer = presenceOfA.center();
    openIsland();
    model().setPinned(true);
    presences->clicked("A");
    EXPECT_FALSE(model().pinned());
    // The click unpins at once, but the move waits for the island to finish closing, so B is still
    // the last screen used.
    EXPECT_EQ(placer.screenHost.lastUsed, "B");
    scheduler->advance(2);
    EXPECT_EQ(placer.screenHost.lastUsed, "A");
    EXPECT_TRUE(model().expanded()) << "open on its new screen";
}

TEST_F(IslandPresencesTest, retriesGiveUpAfterTheirCount)
{
    pass();
    openIsland();
    model().setPinned(true);
    // Held open by the pin, the island never closes for a rest; a rest gives up after 40 looks.
    presences->entered("B");
    // The delay and then one interval more than the 40 looks, so the last look has surely failed.
    scheduler->advance(0.09 + 41 * IslandPresences::waitRetry);
    EXPECT_FALSE(presences->dwelling("B"));
    EXPECT_FALSE(placer.screenHost.lastUsed);
}

TEST_F(IslandPresencesTest, aSecondMoveWithinTheCooldownWaitsUnlessClicked)
{
    pass();
    presences->clicked("B");
    ASSERT_EQ(placer.screenHost.lastUsed, "B");
    model().intent().close();
    // The move left the island marked as hovered; this clears the mark, as when the pointer
    // leaves.
    model().setHovering(false);
    scheduler->advance(0.5);
    ASSERT_FALSE(model().panelOpen());
    pointer = presenceOfA.center();
    presences->entered("A");
    // The rest fires 0.5 + 0.09 = 0.59 seconds after the click, inside the cooldown. The next step
    // brings that to 1.34, and by then a retry has gone through.
    scheduler->advance(0.09);
    EXPECT_EQ(placer.screenHost.lastUsed, "B") << "a rest half a second after a move waits";
    scheduler->advance(0.75);
    EXPECT_EQ(placer.screenHost.lastUsed, "A") << "until a second has passed";
}

TEST_F(IslandPresencesTest, aHiddenPresenceNeverMovesTheIsland)
{
    pass();
    presences->entered("B");
    // The rule is asked about a screen's frame, and this one hides every presence.
    presences->conceal([](const Rect&) { return true; });
    EXPECT_FALSE(presences->panel("B")->isVisible());
    EXPECT_FALSE(presences->dwelling("B")) << "its rest is forgotten";
    presences->clicked("B");
    EXPECT_FALSE(placer.screenHost.lastUsed);
    pass();
    EXPECT_FALSE(presences->panel("B")->isVisible()) << "later passes keep it hidden";

    // Only the screen the rule names hides.
    presences->conceal([](const Rect& screen) { return screen.x == 0; });
    EXPECT_TRUE(presences->panel("B")->isVisible());
    placer.dragging = true;
    presences->clicked("B");
    EXPECT_FALSE(placer.screenHost.lastUsed) << "nor does one during a drag";
    placer.dragging = false;
    // The same click that was refused during the drag now moves the island, so the drag alone held
    // it back.
    presences->clicked("B");
    EXPECT_EQ(placer.screenHost.lastUsed, "B");
}

TEST_F(IslandPresencesTest, anIslandMovedByAPresenceIsOpenedAndHandedToThePointerWatch)
{
    pass();
    presences->clicked("B");
    EXPECT_EQ(openedIslands, 1) << "the pointer monitor closes it once the pointer leaves";
    EXPECT_TRUE(model().hovering());
    // The island's own screen has no presence any more, so this click has nothing to act on.
    presences->clicked("B");
    EXPECT_EQ(openedIslands, 1) << "already on B: nothing moves";
}

TEST_F(IslandPresencesTest, aPresenceThatGoesAwayTakesItsPendingMoveWithIt)
{
    enum Change { unplugged, modeMain, activityOnly };
    const std::pair<const char*, Change> cases[] = {
        {"its screen was unplugged", unplugged},
        {"the mode is main", modeMain},
        {"only activities show", activityOnly},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // Undoes whatever the round before changed: the screens, the mode or the bar style. The
        // last screen used needs no reset, since no round may move the island.
        screens = twoScreens();
        placer.screen.mode = ScreenMode::all;
        preferences.remove("noNotchBarStyle");
        pass();
        presences->entered("B");
        if (change == unplugged) unplugB();
        if (change == modeMain) placer.screen.mode = ScreenMode::main;
        if (change == activityOnly) preferences.set("noNotchBarStyle", "activityOnly");
        // The change comes within the open delay, and this pass has to drop the pending rest along
        // with the presence.
        pass();
        EXPECT_TRUE(shown().empty());
        EXPECT_FALSE(presences->dwelling("B"));
        // Well past the delay of 0.09 seconds, so a rest that had survived would have fired by
        // now.
        scheduler->advance(1);
        EXPECT_FALSE(placer.screenHost.lastUsed);
        EXPECT_EQ(relayouts, 0);
    }
}

TEST_F(IslandPresencesTest, theHostsScreenGoneTheIslandIsBackOnTheMainOneAndBGetsItsPresenceAgain)
{
    pass();
    presences->clicked("B");
    ASSERT_EQ(presences->hostKey(), "B");
    ASSERT_EQ(shown(), (std::vector<std::string>{"A"}));
    unplugB();
    pass();
    // The last screen used is still B, but B is not in the list, so the main screen takes over.
    EXPECT_EQ(presences->hostKey(), "A");
    EXPECT_TRUE(shown().empty());
    screens = twoScreens();
    pass();
    // No click or rest comes in between: the remembered screen alone brings the island back once B
    // is listed again.
    EXPECT_EQ(presences->hostKey(), "B") << "the island goes back to the screen it was moved to";
    EXPECT_EQ(shown(), (std::vector<std::string>{"A"}));
}
