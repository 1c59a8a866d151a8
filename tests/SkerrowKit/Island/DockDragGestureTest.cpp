/*
 * Drives DockDragGesture with hand-written points and times and checks what it reports while the
 * closed island is dragged. Each test builds its own gesture and calls press, then move, then
 * release, because the press fixes the start point and panel frame from which later calls are
 * measured. A move answers with a new panel frame or nothing; a release answers with the recent
 * samples or nothing.
 */
#include "SkerrowKit/Island/DockDragGesture.h"
#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skerrow;

namespace {
const Rect panel{620, 852, 200, 48};
// The island lies inside the panel and shares its bottom edge: 852 + 48 and 869 + 31 both give
// 900.
const Rect island{626, 869, 188, 31};
const Point onIsland{700, 880};
}  // namespace

TEST(DockDragGesture, onlyAPressOnTheClosedIslandArms)
{
    struct Case {
        const char* name;
        Point at;
        bool open;
    };
    // Both cases travel 50 points, far beyond a click, so an empty answer can only mean that the
    // press never armed the gesture.
    for (const Case& test : {Case{"open island", onIsland, true}, Case{"beside the island", {600, 880}, false}}) {
        SCOPED_TRACE(test.name);
        DockDragGesture gesture;
        gesture.press(test.at, panel, island, test.open, 0);
        EXPECT_EQ(gesture.move({test.at.x + 50, test.at.y}, 0.1), std::nullopt);
        EXPECT_EQ(gesture.release({test.at.x + 50, test.at.y}, 0.2), std::nullopt);
    }
}

TEST(DockDragGesture, sixPointsOfTravelStayAClickAndThePanelFollowsThePointerBeyond)
{
    DockDragGesture gesture;
    gesture.press(onIsland, panel, island, false, 0);
    EXPECT_EQ(gesture.move({706, 880}, 0.01), std::nullopt) << "6 points";
    EXPECT_FALSE(gesture.dragging());

    // The seventh point starts the drag, and the frame takes the whole offset at once: 620 + 7 =
    // 627, with no jump of six points left over.
    const auto began = gesture.move({707, 880}, 0.02);
    ASSERT_TRUE(began);
    EXPECT_TRUE(began->began);
    EXPECT_EQ(began->frame, (Rect{627, 852, 200, 48}));
    const auto next = gesture.move({650, 700}, 0.03);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->began);
    // The offset is taken from the press, not from the previous move: (650 - 700, 700 - 880) is
    // (-50, -180), so (620, 852) becomes (570, 672).
    EXPECT_EQ(next->frame, (Rect{570, 672, 200, 48})) << "1:1 from where the press began";

    // No release came before this press, so press() itself must end the running drag; otherwise
    // the short move below would still return a frame.
    gesture.press(onIsland, panel, island, false, 1);
    EXPECT_EQ(gesture.move({703, 884}, 1.1), std::nullopt) << "a new press starts from its own point";
    EXPECT_EQ(gesture.release({703, 884}, 1.2), std::nullopt) << "a click is no drop";
}

TEST(DockDragGesture, theReleaseCarriesTheRecentSamplesForTheFling)
{
    DockDragGesture gesture;
    gesture.press(onIsland, panel, island, false, 10);
    gesture.move({720, 880}, 10.2);
    gesture.move({740, 880}, 10.6);
    gesture.move({760, 880}, 10.8);
    const auto samples = gesture.release({770, 880}, 10.9);
    ASSERT_TRUE(samples);
    // The press and the first move are more than half a second older than the last move.
    const std::vector<DockDrag::Sample> expected = {{10.6, {740, 880}}, {10.8, {760, 880}}, {10.9, {770, 880}}};
    // The release adds its own point as the last sample, oldest first.
    EXPECT_EQ(*samples, expected);
    EXPECT_FALSE(gesture.dragging());
    EXPECT_EQ(gesture.move({800, 880}, 11), std::nullopt) << "the release ends the press";
}
