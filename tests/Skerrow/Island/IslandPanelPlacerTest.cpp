/*
 * Checks where the island's window ends up: the flip between Qt's downward y axis and an upward
 * one, the centred placement, and the passes that must leave the window alone. The fixture ties
 * one placer to one window; the cases set the placer's public fields and callbacks, run a layout
 * and read the window's geometry back. The glide and the burst of display changes run in real
 * time, so those cases wait for their results.
 */
#include "Skerrow/Island/IslandPanelPlacer.h"

#include "tests/support/QtTestSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <utility>

#include <gtest/gtest.h>

using namespace skerrow;

TEST(ScreenList, flipsQtsSpaceAroundThePrimaryScreensBottomEdge)
{
    // The flip is the primary bottom minus y minus height, with x and size untouched: 1080 - 0 -
    // 31 = 1049 for the island, and 1080 + 200 - 1280 = 0 for the taller screen.
    ScreenList list;
    list.primaryBottom = 1080;
    // The island hanging from the top of a 1920 × 1080 primary screen, and a screen to its right that is
    // 200 points taller and starts higher.
    const QRect island(854, 0, 212, 31);
    EXPECT_EQ(list.fromQt(island), (Rect{854, 1049, 212, 31}));
    EXPECT_EQ(list.toQt(list.fromQt(island)), island);
    EXPECT_EQ(list.fromQt(QRect(1920, -200, 1280, 1280)), (Rect{1920, 0, 1280, 1280}));
}

class IslandPanelPlacerTest : public testing::Test {
protected:
    // The placer is built on the window, so the window has to be declared first.
    QWindow panel;
    IslandPanelPlacer placer{panel};
    QRect screen = QGuiApplication::primaryScreen()->geometry();
};

TEST_F(IslandPanelPlacerTest, hangsTheWindowCentredFromTheTopOfTheMainScreen)
{
    ASSERT_GE(screen.width(), 780);
    const auto placement = placer.layout({});
    ASSERT_TRUE(placement);
    EXPECT_FALSE(placement->result.hasNotch);
    EXPECT_EQ(placement->screenSize, (Size{double(screen.width()), double(screen.height())}));
    EXPECT_EQ(placement->screenName, QGuiApplication::primaryScreen()->name().toStdString());
    // Closed, the window is as wide as the open island and as tall as the closed bar with its outline, which
    // hangs in its middle from the top centre.
    const int left = screen.x() + (screen.width() - 780) / 2;
    EXPECT_EQ(panel.geometry(), QRect(left, screen.y(), 780, 31));
    const QRect closed(screen.x() + (screen.width() - 212) / 2, screen.y(), 212, 31);
    const ScreenList list = ScreenList::current();
    EXPECT_EQ(list.toQt(placer.islandRect()), closed);

    // Open, and closed while it keeps the open size, it has the open size with the strip.
    for (const auto& [open, openSized] : {std::pair{true, false}, std::pair{false, true}}) {
        // The strip makes up 348 - 300 = 48 points of the window. In the second round only the
        // window is that tall, while the island in it stays 212 × 31.
        SCOPED_TRACE(testing::Message() << "open " << open << ", open-sized " << openSized);
        IslandPanelLayout::Input input;
        input.panelOpen = open;
        input.openSized = openSized;
        placer.layout(input);
        EXPECT_EQ(panel.geometry(), QRect(left, screen.y(), 780, 348));
        EXPECT_EQ(list.toQt(placer.islandRect()).size(), open ? QSize(780, 300) : closed.size());
    }
}

TEST_F(IslandPanelPlacerTest, aVanishedChosenScreenFallsBackToTheMainScreen)
{
    placer.screen.mode = ScreenMode::choose;
    placer.screen.choice = "HDMI-9";
    const auto placement = placer.layout({});
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->screenName, QGuiApplication::primaryScreen()->name().toStdString());
}

TEST_F(IslandPanelPlacerTest, withoutScreensOrDuringADragThePanelStaysWhereItIs)
{
    for (bool drag : {true, false}) {
        SCOPED_TRACE(drag);
        panel.setGeometry(5, 5, 50, 50);
        placer.dragging = drag;
        // Set so that the check below can tell that a pass which places nothing still uses up the
        // settle.
        placer.settling = true;
        bool presencesTold = false;
        placer.onPresences = [&](const ScreenList& screens, const std::vector<std::string>& keys,
                                 std::optional<std::size_t>) {
            presencesTold = true;
            EXPECT_EQ(keys.size(), screens.screens.size());
        };
        // The drag round lays out on the current screens; the other takes the overload with a
        // screen list and gives it an empty one, so the callback above expects no keys.
        EXPECT_FALSE(drag ? placer.layout({}) : placer.layout(ScreenList{}, {}));
        EXPECT_TRUE(presencesTold) << "the handles follow every pass";
        EXPECT_FALSE(placer.settling);
        EXPECT_EQ(panel.geometry(), QRect(5, 5, 50, 50));
    }
}

TEST_F(IslandPanelPlacerTest, aSettleGlidesIntoPlaceUnlessMotionIsReduced)
{
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        panel.setGeometry(0, 300, 780, 348);
        placer.reduceMotion = [reduce] { return reduce; };
        placer.settling = true;
        IslandPanelLayout::Input open;
        open.panelOpen = true;
        placer.layout(open);
        EXPECT_FALSE(placer.settling) << "only one frame change glides";
        const QRect target(screen.x() + (screen.width() - 780) / 2, screen.y(), 780, 348);
        // Straight after the pass the window is at its target only with reduced motion. Otherwise
        // it is still on its way, and the wait below sees it arrive.
        EXPECT_EQ(panel.geometry() == target, reduce);
        EXPECT_TRUE(test::waitUntil([&] { return panel.geometry() == target; }));
    }
}

TEST_F(IslandPanelPlacerTest, aBurstOfDisplayChangesRelayoutsOnceAfterTheCalm)
{
    int relayouts = 0;
    int fronts = 0;
    QElapsedTimer clock;
    qint64 firedAt = -1;
    placer.relayout = [&] {
        ++relayouts;
        firedAt = clock.elapsed();
    };
    placer.orderFront = [&] { ++fronts; };
    clock.start();
    qint64 lastRequest = 0;
    // The requests go out at about 0, 200 and 400 ms, each within 300 ms of the one before. A wait
    // that did not start over would fire near 300 ms, ahead of the last request.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) test::waitUntil([&] { return clock.elapsed() >= i * 200; });
        // Read before the request, so the time the call takes cannot make the measured calm look
        // too short.
        lastRequest = clock.elapsed();
        placer.requestScreenPoll();
    }
    EXPECT_TRUE(test::waitUntil([&] { return relayouts > 0; }));
    // The condition never holds, so this runs to its limit and gives a second relayout time to
    // show up.
    test::waitUntil([&] { return false; }, 600);
    EXPECT_EQ(relayouts, 1);
    EXPECT_EQ(fronts, 1);
    EXPECT_GE(firedAt - lastRequest, 300);
}
