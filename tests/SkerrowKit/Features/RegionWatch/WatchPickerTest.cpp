/*
 * Checks how a mouse drag becomes a region of a window to watch. Two points make a rectangle,
 * which is moved from the picker's screen into global top-left coordinates and then matched
 * against windows listed front to back. The result is expressed relative to the chosen window's
 * own origin.
 */
#include "SkerrowKit/Features/RegionWatch/WatchPicker.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

constexpr std::int32_t ourPID = 4242;

// The name follows from the id, so window 7 is "App7" in an expected target. The defaults, layer 0
// and a process other than ourPID, make a window that may be picked.
WatchWindow window(std::uint32_t id, Rect frame, int layer = 0, std::int32_t pid = 100)
{
    return {.id = id, .ownerName = "App" + std::to_string(id), .ownerPID = pid, .frame = frame, .layer = layer};
}

}  // namespace

TEST(WatchPicker, rectIsTheSameWhicheverPointComesFirst)
{
    // The origin takes the smaller of each coordinate: x from 10 to 50 and y from 20 to 80 give a
    // 40 by 60 rectangle.
    EXPECT_EQ(WatchPicker::rect({10, 80}, {50, 20}), Rect(10, 20, 40, 60));
    EXPECT_EQ(WatchPicker::rect({50, 20}, {10, 80}), Rect(10, 20, 40, 60));
    EXPECT_EQ(WatchPicker::rect({7, 7}, {7, 7}), Rect(7, 7, 0, 0));
    EXPECT_FALSE(WatchPicker::isValid(WatchPicker::rect({7, 7}, {7, 7})));
}

// The least side is 24, and 24 itself is enough.
TEST(WatchPicker, validNeedsBothSidesOfTheLeastSide)
{
    EXPECT_TRUE(WatchPicker::isValid({0, 0, 24, 24}));
    EXPECT_FALSE(WatchPicker::isValid({0, 0, 23.9, 100}));
    EXPECT_FALSE(WatchPicker::isValid({0, 0, 100, 23.9}));
}

// The new y is the primary height less the old y and the height: 1000 - 900 - 40 = 60. A rectangle
// above the primary screen gets a negative y, as in 900 - 830 - 200 = -130.
TEST(WatchPicker, toTopLeftFlipsAboutThePrimaryHeight)
{
    EXPECT_EQ(WatchPicker::toTopLeft({10, 900, 50, 40}, 1000), Rect(10, 60, 50, 40));
    EXPECT_EQ(WatchPicker::toTopLeft({1540, 830, 300, 200}, 900), Rect(1540, -130, 300, 200));
}

// The second screen's top edge lies at 900 - 1080 = -180 in top-left space, so a drag starting 100
// across and 50 down lands at x 1440 + 100 = 1540 and y -180 + 50 = -130.
TEST(WatchPicker, aDragOnASecondScreenGoesIntoGlobalTopLeftSpace)
{
    // Primary 1440 × 900 at (0, 0); a second screen of 1920 × 1080 to its right, in y-up screen space.
    EXPECT_EQ(WatchPicker::fromPicker(WatchPicker::rect({100, 50}, {400, 250}), {1440, 0, 1920, 1080}, 900),
              Rect(1540, -130, 300, 200));
    EXPECT_EQ(WatchPicker::fromPicker({10, 20, 30, 40}, {0, 0, 1440, 900}, 900), Rect(10, 20, 30, 40));
}

TEST(WatchPicker, targetIsTheFirstQualifyingWindowFrontToBack)
{
    struct Row {
        const char* name;
        Rect dragged;
        std::vector<WatchWindow> windows;
        std::optional<WatchTarget> target;
    };
    // A window qualifies when it covers at least half of the drag and the clipped part is itself
    // valid. With its left edge at 50 it covers exactly half, at 51 only 49%. A 400 by 30 drag
    // covered from y 10 is two thirds inside, but the remaining height of 20 is below 24. The
    // target is relative to the window: a drag at (100, 100) over a window at (90, 80) gives (10,
    // 20).
    const Row rows[] = {
        {"too narrow a drag", {0, 0, 23.9, 100}, {window(1, {0, 0, 500, 500})}, std::nullopt},
        {"exactly half qualifies, clipped to the window",
         {0, 0, 100, 100},
         {window(1, {50, 0, 500, 500})},
         WatchTarget{1, "App1", {0, 0, 50, 100}}},
        {"two thirds but too low a region", {0, 0, 400, 30}, {window(1, {0, 10, 800, 600})}, std::nullopt},
        {"under half", {0, 0, 100, 100}, {window(1, {51, 0, 500, 500})}, std::nullopt},
        {"our own window in front is passed over",
         {100, 100, 50, 50},
         {window(1, {0, 0, 800, 600}, 0, ourPID), window(2, {90, 80, 300, 300})},
         WatchTarget{2, "App2", {10, 20, 50, 50}}},
        {"a window kept above is passed over",
         {100, 100, 50, 50},
         {window(1, {0, 0, 800, 600}, 3), window(2, {0, 0, 300, 300})},
         WatchTarget{2, "App2", {100, 100, 50, 50}}},
        {"a small window in front gives way to one behind that holds it all",
         {0, 0, 100, 100},
         {window(1, {70, 0, 100, 100}), window(2, {0, 0, 800, 600})},
         WatchTarget{2, "App2", {0, 0, 100, 100}}},
        {"touching edges do not meet", {0, 0, 100, 100}, {window(1, {100, 0, 100, 100})}, std::nullopt},
        {"negative top-left coordinates of a screen above",
         {1540, -130, 300, 200},
         {window(7, {1500, -400, 600, 500})},
         WatchTarget{7, "App7", {40, 270, 300, 200}}},
        {"no windows", {0, 0, 100, 100}, {}, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WatchPicker::target(row.dragged, row.windows, ourPID), row.target) << row.name;
    }
}
