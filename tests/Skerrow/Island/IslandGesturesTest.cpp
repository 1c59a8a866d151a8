/*
 * Feeds wheel events, global pointer signals and window leave events to the island's gestures and
 * checks what they do to the island model: opening, closing, unpinning, switching tabs or leaving
 * the event to the views. Wheel and leave events are sent straight to the panel, so their handling
 * has run when the call returns. Timed effects come only once a test moves the manual scheduler
 * on, which is why an input is mostly followed by an advance before the check. The fixture builds
 * the island first, then loads the scene, and creates the gestures last, because they refer to
 * both.
 */
#include "Skerrow/Island/IslandGestures.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/GlobalPointer.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/Skerrow/Island/TestIsland.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked statically, so each plugin has to be named here for the linker to
// keep it and for the scene's imports to find it.
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_Home_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;

namespace {

// The touchpad lookup in SetUp knows these two device ids. Another id gets nullopt there, and its
// angle-only scrolling then counts as a classic wheel.
constexpr qint64 touchpadID = 42;
constexpr qint64 naturalTouchpadID = 43;

/// The island model with its gestures on a panel that shows the scene of `gesture-scene.qml`: below the top
/// band, from left to right, a sideways scroller, a text field, a tall list, a hidden tall list and a track area.
class IslandGesturesTest : public test::IslandGraphTest {
protected:
    void SetUp() override
    {
        island = startedIsland();
        // Loaded before the gestures exist. The assertion matters because wheelsSeen() and several
        // tests dereference the root object without checking it.
        panel.setSource(QUrl::fromLocalFile(QString::fromStdString(test::fixturePath("Island/gesture-scene.qml"))));
        ASSERT_NE(panel.rootObject(), nullptr);
        // The island fills the whole scene, so the points named below all lie on it. Tests about
        // the pointer leaving set a rectangle of their own.
        panel.setIslandRect(QRect(0, 0, 780, 348));
        gestures = std::make_unique<IslandGestures>(IslandGestures::Context{
            .panel = panel,
            .model = *island,
            .swipes = island.services().islandSwipes(),
            .defaults = preferences,
            .scheduler = scheduler,
            .pointer = pointer,
            .reduceMotion = [this] { return reduceMotion; },
            .touchpad = [](qint64 device) -> std::optional<TouchpadScroll> {
                // The plain touchpad and the natural one differ in the sign of their angles for
                // the same finger movement; the answer here tells the gestures which sign to
                // expect.
                if (device == touchpadID) return TouchpadScroll{};
                if (device == naturalTouchpadID) return TouchpadScroll{.natural = true};
                return std::nullopt;
            },
        });
    }
    void TearDown() override
    {
        // A Qt warning, such as a QML binding error in the scene, fails the test even when its
        // expectations held. Only warnings with this one prefix are let through.
        for (const QString& warning : test::takeWarnings()) {
            if (!warning.startsWith("This plugin does not support")) ADD_FAILURE() << warning.toStdString();
        }
    }

    void open()
    {
        // Hovering opens the island only after a delay, hence the advance. A failed assertion here
        // leaves just this helper, not the calling test, which then goes on with a closed island.
        island->hoverChanged(true);
        scheduler->advance(1);
        ASSERT_TRUE(island->panelOpen());
    }

    /// A trackpad event at a point of the panel, its deltas in finger terms; `phase` none lets the gestures tell
    /// the swipe's start and end by its pauses.
    void scroll(QPointF at, double dx, double dy, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        // Not inverted: the device's deltas follow the content, against the fingers.
        QWheelEvent event(at, panel.mapToGlobal(at), QPoint(int(-dx), int(-dy)), QPoint(int(-dx), int(-dy)) * 3,
                          Qt::NoButton, Qt::NoModifier, phase, false);
        // A finger step of -20 sideways arrives as a pixel delta of 20 and an angle delta of 60.
        // The casts cut off fractions, so distances should divide evenly by the number of steps.
        QCoreApplication::sendEvent(&panel, &event);
    }

    /// A swipe without device phases, in steps, then the pause that ends it.
    void swipe(QPointF at, double dx, double dy, int steps = 4)
    {
        // With four steps, a swipe of -80 becomes four events of -20 each. No time passes between
        // them, so they belong to one swipe.
        for (int i = 0; i < steps; ++i) scroll(at, dx / steps, dy / steps);
        scheduler->advance(IslandGestures::swipeIdleEnd);
    }

    // The scene's running count of wheel events that reached it. It is not reset between swipes,
    // so compare two readings rather than a single value.
    int wheelsSeen() const { return panel.rootObject()->property("wheels").toInt(); }

    test::TestIsland island;
    // Must stand before the panel, which is constructed with it and has to be destroyed before it.
    QQmlEngine engine;
    IslandPanel panel{engine};
    GlobalPointer pointer;
    bool reduceMotion = false;
    // Declared last so that it is destroyed first, while the panel, the model and the pointer it
    // refers to still exist.
    std::unique_ptr<IslandGestures> gestures;
};

// Points in panel coordinates. The columns of the scene lie 150 points apart, from x 75 to x 675;
// only the notch point, at y 10, falls in the top band.
const QPointF notch(390, 10);
const QPointF wide(75, 150);
const QPointF text(225, 110);
const QPointF tall(375, 150);
const QPointF hiddenTall(525, 150);
const QPointF track(675, 150);
const QPointF freeArea(390, 300);
const QPointF stack(75, 270);
const QPointF days(675, 270);

}  // namespace

TEST_F(IslandGesturesTest, aSwipeWithoutDevicePhasesEndsAtItsPauseAndOnlyTrackpadsCount)
{
    // The pause resets the distance. Without it the two events would add up to 50 points and open
    // the island, as the last part of this test shows.
    scroll(notch, 0, 25);
    scheduler->advance(IslandGestures::swipeIdleEnd);
    scroll(notch, 0, 25);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded()) << "two swipes of 25 points, a pause between them";

    // It has angles but no pixel delta and no known touchpad as its device. At the 8 angle units a
    // point used for touchpads, -480 would be 60 points downwards, more than enough to open.
    QWheelEvent wheel(notch, panel.mapToGlobal(notch), QPoint(), QPoint(0, -480), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&panel, &wheel);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded()) << "a classic wheel never opens the island";

    // The gestures already exist here, so this also proves that a changed preference takes effect
    // without building them again. Removing the key below brings back the default, which is on.
    preferences.set(ScrollGestures::enabledKey, false);
    swipe(notch, 0, 60);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded()) << "scroll gestures switched off";

    preferences.remove(ScrollGestures::enabledKey);
    scroll(notch, 0, 25);
    scroll(notch, 0, 25);
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded()) << "one swipe of 50 points down";
}

TEST_F(IslandGesturesTest, aTouchpadThatScrollsInWheelAnglesStillSwipes)
{
    // All three devices call themselves a mouse, so the type cannot tell them apart; only the id,
    // the second argument, can.
    const QPointingDevice touchpad("touchpad", touchpadID, QInputDevice::DeviceType::Mouse,
                                   QPointingDevice::PointerType::Generic, QInputDevice::Capability::Scroll, 1, 3);
    const QPointingDevice natural("natural", naturalTouchpadID, QInputDevice::DeviceType::Mouse,
                                  QPointingDevice::PointerType::Generic, QInputDevice::Capability::Scroll, 1, 3);
    const QPointingDevice mouse("mouse", 7, QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                                QInputDevice::Capability::Scroll, 1, 3);
    // 20 points each of fingers down: against the fingers, or with them for natural scrolling.
    const auto angles = [&](const QPointingDevice& device, int angle) {
        QWheelEvent event(notch, panel.mapToGlobal(notch), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, &device);
        QCoreApplication::sendEvent(&panel, &event);
    };
    // At 160 angle units for 20 points this would be 60 points, further than the 40 that open the
    // island from the touchpad below.
    for (int i = 0; i < 3; ++i) angles(mouse, -160);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded()) << "a wheel";
    angles(touchpad, -160);
    angles(touchpad, -160);
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded()) << "40 points of a touchpad";

    // Closes the island again, so that the natural touchpad starts from the same state as the
    // plain one did.
    swipe(notch, 0, -40);
    scheduler->advance(1);
    ASSERT_FALSE(island->expanded());
    angles(natural, -160);
    angles(natural, -160);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded()) << "with natural scrolling these were fingers up";
    // Ends the upward swipe first, so that the next two events count as a new swipe of 40 points
    // down and are not set against the earlier movement.
    scheduler->advance(IslandGestures::swipeIdleEnd);
    angles(natural, 160);
    angles(natural, 160);
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded());
}

TEST_F(IslandGesturesTest, aSidewaysSwipeOverThePageSwitchesTheTabUnlessAViewUnderItOwnsTheSwipe)
{
    open();
    struct Row {
        const char* what;
        QPointF at;
        IslandTab tab;
        // Whether the events after the first still get to the scene. The track row needs this: its
        // tab stays on home as in the first two rows, yet the gestures keep the events.
        bool reachesViews;
    };
    const Row rows[] = {
        {"a sideways scroller keeps it", wide, IslandTab::home, true},
        {"a text field keeps it", text, IslandTab::home, true},
        {"the track area takes it for the track", track, IslandTab::home, false},
        {"a tall list lets the tab switch", tall, IslandTab::tray, false},
        {"and so does a free area", freeArea, IslandTab::tray, false},
    };
    for (const Row& row : rows) {
        // A row that switches leaves the tray tab behind, so each row has to start from home
        // again.
        island->setTab(IslandTab::home);
        const int seen = wheelsSeen();
        swipe(row.at, -80, 0);
        EXPECT_EQ(island->tab(), row.tab) << row.what;
        // The first event only starts the swipe, and goes on.
        EXPECT_EQ(wheelsSeen() - seen, row.reachesViews ? 4 : 1) << row.what;
    }
    EXPECT_TRUE(island->expanded());
}

TEST_F(IslandGesturesTest, anUpwardSwipeOverThePageClosesTheIslandExceptOverAVisibleTallList)
{
    open();
    // Comes first because the island must still be open for the second swipe. Both swipes cover
    // the same 120 points; only the visibility of the list under them differs.
    swipe(tall, 0, -120);
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded()) << "the list scrolls instead";
    swipe(hiddenTall, 0, -120);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded()) << "a hidden list does not count";
}

TEST_F(IslandGesturesTest, aSwipeOverASmartStackThatStepsIsTheStacksAlone)
{
    open();
    swipe(stack, -80, 0);
    EXPECT_EQ(island->tab(), IslandTab::home) << "no tab switch";
    swipe(stack, 0, -120);
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded()) << "no close";
    // The upward swipe that just left the island open is repeated unchanged, so this property
    // alone accounts for the different outcome.
    panel.rootObject()->setProperty("stackActive", false);
    swipe(stack, 0, -120);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded()) << "a stack that cannot step leaves the swipe to the island";
}

TEST_F(IslandGesturesTest, aSidewaysSwipeOverACardsDayScrollStepsTheDayAndNotTheTab)
{
    // The day scroll leaves the events of a window not on screen alone.
    panel.show();
    ASSERT_TRUE(test::waitUntil([&] { return panel.isVisible(); }));
    // The day scroll is part of the scene only on request, and has to be there before the swipe
    // begins.
    panel.rootObject()->setProperty("withDayScroll", true);
    open();
    swipe(days, -80, 0);
    EXPECT_EQ(island->tab(), IslandTab::home) << "no tab switch";
    EXPECT_EQ(panel.rootObject()->property("daySteps").toList().size(), 1) << "one day, however long the swipe";
}

TEST_F(IslandGesturesTest, theTopBandOfTheOpenIslandStillTakesTheNotchSwipe)
{
    open();
    // Pinned, to show that the swipe up in the top band both unpins and closes. Over the page,
    // such a swipe could belong to a view instead.
    island->togglePin();
    swipe(notch, 0, -40);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded());
    EXPECT_FALSE(island->pinned());
}

TEST_F(IslandGesturesTest, aPressInAnotherWindowClosesTheOpenIslandButNotOneOnTheIslandItself)
{
    panel.setGeometry(100, 0, 780, 348);
    // The mask is the island's shape inside the larger window. With the panel at x 100 it covers
    // global x 390 to 589 and y 0 to 39, so a press at x 400 hits it and one at x 200 does not.
    panel.setMask(QRegion(290, 0, 200, 40));
    panel.show();
    ASSERT_TRUE(test::waitUntil([&] { return panel.isVisible(); }));
    open();
    island->togglePin();

    emit pointer.pressed(Qt::LeftButton, QPoint(100 + 300, 20));
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded()) << "on the island";

    // Another button than before, so the right button closes as well, and the pin does not hold
    // the island open.
    emit pointer.pressed(Qt::RightButton, QPoint(100 + 100, 20));
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded()) << "inside the panel but outside its shape: the window below took it";
    EXPECT_FALSE(island->pinned());
}

TEST_F(IslandGesturesTest, anIslandOpenedFromAnotherScreenClosesWhenThePointerLeavesIt)
{
    panel.setGeometry(100, 0, 780, 348);
    panel.setIslandRect(QRect(290, 0, 200, 40));
    // Without hover events from the view, the gestures have to follow the global pointer
    // themselves, so setting this starts the watch for moves.
    gestures->setPresenceOpened(true);
    EXPECT_TRUE(pointer.watchingMoves());
    open();

    // The island covers global x 390 to 589. The pointer is at 591 here, still within the
    // tolerance, and at 593 in the next move, which is beyond it.
    emit pointer.moved(QPoint(100 + 290 + 200 + 1, 20), false);
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded()) << "within two points of the island";
    emit pointer.moved(QPoint(100 + 290 + 200 + 3, 20), false);
    scheduler->advance(1);
    EXPECT_FALSE(island->expanded());
    EXPECT_FALSE(gestures->presenceOpened());
    EXPECT_FALSE(pointer.watchingMoves()) << "moves are no longer needed";
}

TEST_F(IslandGesturesTest, aPointerThatLeftTheWindowIsGoneWhateverItsLastPositionSays)
{
    // Under Xwayland the pointer's position stays over the island when it goes on to a Wayland window: only the
    // window's leave tells it left.
    panel.setGeometry(100, 0, 780, 348);
    panel.setIslandRect(QRect(0, 0, 780, 300));
    // Stands for a stale position that goes on claiming the pointer is over the island, so the
    // tests below can pass only through the leave event.
    island->pointerOnIsland = [] { return true; };
    const auto leave = [this] {
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(&panel, &left);
    };

    struct Case {
        const char* name;
        bool leaveFirst;
    };
    // The two events may come in either order, and both orders have to end with the island closed
    // and the watch for moves stopped.
    for (const Case& c : {Case{"the window's leave, then the view's exit", true},
                          Case{"the view's exit set aside, then the window's leave", false}}) {
        SCOPED_TRACE(c.name);
        island->viewHoverChanged(true);
        scheduler->advance(1);
        ASSERT_TRUE(island->expanded());
        if (c.leaveFirst) leave();
        island->viewHoverChanged(false);
        if (!c.leaveFirst) {
            // The full close delay passes without closing, since the view's exit was set aside
            // while the position still spoke for the island.
            scheduler->advance(HoverIntent::defaultCloseDelay);
            ASSERT_TRUE(island->expanded()) << "the view alone lost it";
            leave();
        }
        scheduler->advance(HoverIntent::defaultCloseDelay);
        EXPECT_FALSE(island->expanded());
        EXPECT_FALSE(pointer.watchingMoves());
    }
}

TEST_F(IslandGesturesTest, aPointerTheViewLostOverTheIslandKeepsItOpenUntilItReallyLeaves)
{
    panel.setGeometry(100, 0, 780, 348);
    panel.setIslandRect(QRect(0, 0, 780, 300));
    bool onIsland = true;
    // Captured by reference, so that changing the flag later changes what the model is told.
    island->pointerOnIsland = [&onIsland] { return onIsland; };
    island->viewHoverChanged(true);
    scheduler->advance(1);
    ASSERT_TRUE(island->expanded());

    // The card under the resting pointer was replaced: the view tells an exit the pointer did not make.
    island->viewHoverChanged(false);
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded());
    EXPECT_TRUE(pointer.watchingMoves());
    // In panel coordinates this is (700, 290), inside the island's 300 points of height. The later
    // move to y 310 is below it.
    emit pointer.moved(QPoint(100 + 700, 290), false);
    scheduler->advance(1);
    EXPECT_TRUE(island->expanded()) << "moved, still over the island";

    onIsland = false;
    emit pointer.moved(QPoint(100 + 700, 310), false);
    scheduler->advance(HoverIntent::defaultCloseDelay);
    EXPECT_FALSE(island->expanded()) << "left as usual";
    EXPECT_FALSE(pointer.watchingMoves());

    // Found again by the view before it leaves: the view tells the exit itself, and the watch ends.
    onIsland = true;
    island->viewHoverChanged(true);
    scheduler->advance(1);
    island->viewHoverChanged(false);
    ASSERT_TRUE(pointer.watchingMoves());
    // The view sees the pointer again, so its next exit can be believed and global moves need no
    // longer be watched.
    island->viewHoverChanged(true);
    EXPECT_FALSE(pointer.watchingMoves());
    onIsland = false;
    island->viewHoverChanged(false);
    scheduler->advance(HoverIntent::defaultCloseDelay);
    EXPECT_FALSE(island->expanded());

    // Closing, the island shrinks from under the pointer: that exit is the island's own.
    onIsland = true;
    island->viewHoverChanged(true);
    scheduler->advance(1);
    // The position still says the pointer is on the island, but after a close the exit must count.
    // Setting it aside would leave the model hovering and the watch running.
    island->intent().close();
    island->viewHoverChanged(false);
    EXPECT_FALSE(pointer.watchingMoves());
    EXPECT_FALSE(island->hovering());
}
