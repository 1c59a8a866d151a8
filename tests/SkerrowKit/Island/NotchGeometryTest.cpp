/*
 * Checks the arithmetic that sizes and places the island on a screen, with or without a notch,
 * along with the stored style choices that affect it. Rectangles have their origin at the bottom
 * left, so hanging from the top edge means y plus height equals the top of the screen. Most tests
 * feed plain numbers into free-standing functions, including zero, infinite and NaN input, which
 * must still give a usable result.
 */
#include "SkerrowKit/Island/NotchGeometry.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/MiniNotch.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace skerrow;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
// A 1512 × 982 screen at the origin, so its top edge lies at y = 982; many expected numbers below
// derive from these two sizes.
const Rect laptop{0, 0, 1512, 982};
}  // namespace

TEST(NotchGeometry, notchSizeNeedsAnInsetAndBothAuxiliaryAreas)
{
    // The notch is what the two side areas leave over: 1512 − 656 − 656 = 200 wide, and as high as
    // the inset. Without an inset, or without either area, there is no notch.
    EXPECT_EQ(NotchGeometry::notchSize(1512, 32, 656, 656), (Size{200, 32}));
    EXPECT_EQ(NotchGeometry::notchSize(1512, 0, 656, 656), std::nullopt);
    EXPECT_EQ(NotchGeometry::notchSize(1512, 32, std::nullopt, 656), std::nullopt);
    EXPECT_EQ(NotchGeometry::notchSize(1512, 32, 656, std::nullopt), std::nullopt);
    EXPECT_EQ(NotchGeometry::notchSize(1512, 32, 756, 756), std::nullopt);  // the areas cover the whole width
    EXPECT_EQ(NotchGeometry::notchSize(1512, 32, 800, 800), std::nullopt);

    // Without a notch a default size stands in.
    EXPECT_EQ(NotchGeometry::collapsedSize(std::nullopt), (Size{200, 28}));
    EXPECT_EQ(NotchGeometry::collapsedSize(Size{200, 32}), (Size{200, 32}));
    // A wing is added on both sides: 200 + 2 × 100 = 400. The usable wing goes the other way: (400
    // − 200) / 2 − 10 = 90, and a negative result is held at 0.
    EXPECT_EQ(NotchGeometry::activitySize(Size{200, 32}, 100), (Size{400, 32}));
    EXPECT_EQ(NotchGeometry::wingWidth(400, 200, 10), 90);
    EXPECT_EQ(NotchGeometry::wingWidth(180, 200, 10), 0);
    EXPECT_EQ(NotchGeometry::expandedSize(), (Size{780, 300}));
    EXPECT_EQ(NotchGeometry::expandedSize(true), (Size{780, 348}));
}

TEST(NotchGeometry, maxClosedWingFollowsTheMenuSpace)
{
    struct Case {
        std::optional<double> menuSpace;
        double expected;
    };
    // The rows match a quarter of the menu space, rounded down and kept between 72 and 150: 200
    // gives 50, raised to 72; 403 gives 100; 800 gives 200, cut to 150. An absent, infinite or NaN
    // space gets the upper limit.
    const Case cases[] = {{200, 72}, {400, 100}, {403, 100}, {800, 150}, {std::nullopt, 150}, {inf, 150}, {NAN, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menuSpace ? std::to_string(*c.menuSpace) : "none");
        EXPECT_EQ(NotchGeometry::maxClosedWing(c.menuSpace), c.expected);
    }
}

TEST(NotchGeometry, frameHangsCentredFromTheTopEdge)
{
    // x = (1512 − 200) / 2 = 656 and y = 982 − 32 = 950. An oversized request below is cut to the
    // screen, and the screen's own origin is added, negative values included. For the empty
    // container, the 200 wide frame is centred on x = 100 and hangs from y = 100, giving 0 and 72.
    EXPECT_EQ(NotchGeometry::frame(Size{200, 32}, laptop), (Rect{656, 950, 200, 32}));
    // A screen that does not start at the origin, and a size larger than the screen.
    EXPECT_EQ(NotchGeometry::frame(Size{3000, 2000}, Rect{1512, -200, 1920, 1080}), (Rect{1512, -200, 1920, 1080}));
    // An empty container keeps the size.
    EXPECT_EQ(NotchGeometry::frame(Size{200, 28}, Rect{100, 100, 0, 0}), (Rect{0, 72, 200, 28}));
}

TEST(NotchGeometry, clampKeepsTheSizeAndPutsOversizedRectanglesOnTheLeftAndTop)
{
    struct Case {
        const char* name;
        Rect rect;
        Rect expected;
    };
    // Past the right and top, x becomes 1512 − 200 = 1312 and y becomes 982 − 100 = 882. A
    // rectangle too tall for the screen keeps its top edge visible: y = 982 − 1200 = −218. Input
    // that is not finite collapses to an empty rectangle at the middle of the top edge, x = 756.
    const Case cases[] = {
        {"inside", {100, 100, 200, 100}, {100, 100, 200, 100}},
        {"past the right and top", {1400, 950, 200, 100}, {1312, 882, 200, 100}},
        {"past the left and bottom", {-50, -20, 200, 100}, {0, 0, 200, 100}},
        {"wider than the screen", {300, 0, 2000, 100}, {0, 0, 2000, 100}},
        {"taller than the screen", {0, -500, 100, 1200}, {0, -218, 100, 1200}},
        {"infinite", {inf, 0, 100, 100}, {756, 982, 0, 0}},
        {"not a number", {0, 0, NAN, 100}, {756, 982, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NotchGeometry::clamp(c.rect, laptop), c.expected);
    }
}

TEST(NotchGeometry, preferredScreenIsTheNotchedOneElseTheMainOne)
{
    // The list holds one inset per screen. The first one above zero wins over the main screen,
    // here index 1 although the main index is 0.
    EXPECT_EQ(NotchGeometry::preferredScreenIndex({0, 32, 32}, 0), 1u);
    EXPECT_EQ(NotchGeometry::preferredScreenIndex({0, 0}, 1), 1u);
    EXPECT_EQ(NotchGeometry::preferredScreenIndex({0, 0}, 2), 0u);  // main index not in the list
    EXPECT_EQ(NotchGeometry::preferredScreenIndex({0, 0}, std::nullopt), 0u);
    // With no screens there is no index to return, so callers must handle nullopt.
    EXPECT_EQ(NotchGeometry::preferredScreenIndex({}, 0), std::nullopt);
}

TEST(NotchGeometry, tabButtonsFitBesideTheNotch)
{
    // Each gap between buttons takes 2: eight buttons have seven gaps, 100 − 14 = 86. The result
    // stays between 22 and 28, and with infinite space or no buttons it is the upper limit.
    EXPECT_EQ(NotchGeometry::tabButtonWidth(100, 8), 22);  // floor(86 / 8) = 10, raised to 22
    EXPECT_EQ(NotchGeometry::tabButtonWidth(300, 4), 28);  // capped at 28
    EXPECT_EQ(NotchGeometry::tabButtonWidth(100, 4), 23);  // floor(94 / 4)
    EXPECT_EQ(NotchGeometry::tabButtonWidth(inf, 4), 28);
    EXPECT_EQ(NotchGeometry::tabButtonWidth(100, 0), 28);
    // At the smallest width of 22, four buttons and three gaps take 94 of 100, and a fifth would
    // need 118. At least one tab is reported, even with no space or no tabs.
    EXPECT_EQ(NotchGeometry::tabsThatFit(100, 8), 4);
    EXPECT_EQ(NotchGeometry::tabsThatFit(1000, 8), 8);
    EXPECT_EQ(NotchGeometry::tabsThatFit(0, 8), 1);
    EXPECT_EQ(NotchGeometry::tabsThatFit(inf, 8), 8);
    EXPECT_EQ(NotchGeometry::tabsThatFit(inf, 0), 1);

    const std::vector<char> tabs = {'a', 'b', 'c', 'd', 'e'};
    // The selected tab must stay reachable. When it falls outside the first three it takes the
    // last place, so 'e' replaces 'c'. A limit of 0 is treated as 1, and a selection that is not
    // in the list changes nothing.
    EXPECT_EQ(NotchGeometry::fittedTabs(tabs, 'e', 3), (std::vector<char>{'a', 'b', 'e'}));
    EXPECT_EQ(NotchGeometry::fittedTabs(tabs, 'e', 0), (std::vector<char>{'e'}));
    EXPECT_EQ(NotchGeometry::fittedTabs(tabs, 'b', 3), (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_EQ(NotchGeometry::fittedTabs(tabs, 'z', 2), (std::vector<char>{'a', 'b'}));  // not listed
    EXPECT_EQ(NotchGeometry::fittedTabs(tabs, 'c', 9), tabs);
    EXPECT_EQ(NotchGeometry::fittedTabs(std::vector<char>{}, 'c', 2), std::vector<char>{});
}

TEST(NotchGeometry, pillsSplitBehindTheOverflowPill)
{
    // The answer is at least 1, even for zero tabs or a width too small for one pill. When no
    // limit can be worked out, from an infinite width or a pill width of 0, all tabs count as
    // fitting.
    EXPECT_EQ(NotchGeometry::pillTabsThatFit(200, 0, 32, 3), 1);
    EXPECT_EQ(NotchGeometry::pillTabsThatFit(inf, 7, 32, 3), 7);
    EXPECT_EQ(NotchGeometry::pillTabsThatFit(200, 7, 0, 3), 7);
    EXPECT_EQ(NotchGeometry::pillTabsThatFit(10, 7, 32, 3), 1);
    EXPECT_EQ(NotchGeometry::pillTabsThatFit(262, 8, 32, 3), 8);

    const std::vector<int> eight = {0, 1, 2, 3, 4, 5, 6, 7};
    // (200 − 6) / 32 leaves six places, and the overflow pill needs one of them, so five tabs
    // show. The selected 7 takes the last of these and 4, 5 and 6 are hidden. Shown and hidden
    // together hold each tab once.
    const auto split = NotchGeometry::pillSplit(eight, 7, 200);
    EXPECT_EQ(split.shown, (std::vector<int>{0, 1, 2, 3, 7}));
    EXPECT_EQ(split.hidden, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(NotchGeometry::pillSplit(eight, 7, 262).shown, eight);  // 8 × 32 + 6 fits exactly
    EXPECT_TRUE(NotchGeometry::pillSplit(eight, 7, 262).hidden.empty());
    // A width of NaN shows everything instead of hiding tabs.
    EXPECT_EQ(NotchGeometry::pillSplit(eight, 0, NAN).shown, eight);
    EXPECT_EQ(NotchGeometry::pillSplit(std::vector<int>{}, 0, 10).shown, std::vector<int>{});
}

TEST(NotchRing, growsOnlyARealNotchWithTheRingOn)
{
    // The ring adds 4 to the width and 2 to the height. Both switches must be true; with either
    // one false the size is unchanged.
    EXPECT_EQ(NotchRing::collapsedSize(Size{200, 32}, true, true), (Size{204, 34}));
    EXPECT_EQ(NotchRing::collapsedSize(Size{200, 32}, false, true), (Size{200, 32}));
    EXPECT_EQ(NotchRing::collapsedSize(Size{200, 32}, true, false), (Size{200, 32}));
    EXPECT_TRUE(NotchRing::isEnabled(nlohmann::json(true)));
    // Only a JSON true turns the ring on; a text, the number 1 or a missing value leaves it off.
    EXPECT_FALSE(NotchRing::isEnabled(nlohmann::json("yes")));
    EXPECT_FALSE(NotchRing::isEnabled(nlohmann::json(1)));
    EXPECT_FALSE(NotchRing::isEnabled(std::nullopt));
}

TEST(CutoutShape, detectNeedsAValidCutout)
{
    struct Case {
        const char* name;
        std::optional<Size> cutout;
        bool touch;
        std::optional<CutoutShape> override;
        CutoutShape expected;
    };
    // The cutout is judged first: a missing, empty or infinite one gives none whatever the
    // override says. Next comes the override, and only then the touch screen, which makes a
    // floating island. An override of none does not count as a choice, so the touch rule still
    // applies to it.
    const Case cases[] = {
        {"no cutout, floating override", std::nullopt, false, CutoutShape::appleIsland, CutoutShape::none},
        {"zero width", Size{0, 32}, false, std::nullopt, CutoutShape::none},
        {"infinite height", Size{200, inf}, false, std::nullopt, CutoutShape::none},
        {"notch", Size{200, 32}, false, std::nullopt, CutoutShape::notch},
        {"touch screen", Size{200, 32}, true, std::nullopt, CutoutShape::appleIsland},
        {"override none on touch", Size{200, 32}, true, CutoutShape::none, CutoutShape::appleIsland},
        {"override notch on touch", Size{200, 32}, true, CutoutShape::notch, CutoutShape::notch},
        {"override floating", Size{200, 32}, false, CutoutShape::appleIsland, CutoutShape::appleIsland},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutoutShapes::detect(c.cutout, c.touch, c.override), c.expected);
    }
    EXPECT_EQ(CutoutShapes::override("notch"), CutoutShape::notch);
    EXPECT_EQ(CutoutShapes::override("appleIsland"), CutoutShape::appleIsland);
    // "none" is not accepted as a stored override although the shape exists, and the case must
    // match exactly.
    EXPECT_EQ(CutoutShapes::override("none"), std::nullopt);
    EXPECT_EQ(CutoutShapes::override("Notch"), std::nullopt);
    EXPECT_EQ(CutoutShapes::override(std::nullopt), std::nullopt);
    EXPECT_EQ(CutoutShapes::sizingCutout(CutoutShape::notch, Size{200, 32}), (Size{200, 32}));
    // A floating island does not take its size from the cutout, so no size is handed on.
    EXPECT_EQ(CutoutShapes::sizingCutout(CutoutShape::appleIsland, Size{200, 32}), std::nullopt);
}

TEST(CutoutShape, aFloatingIslandSitsBelowTheCameraHole)
{
    // The island starts 36 below the top edge, the hole's height of 30 plus 6: y = 982 − 36 − 40 =
    // 906. On the 50 high screen further down only 50 − 36 = 14 remain, so the height shrinks to
    // 14 and y is 0.
    const Rect frame = CutoutShapes::islandFrame(CutoutShape::appleIsland, Size{200, 40}, Size{120, 30}, laptop);
    EXPECT_EQ(frame, (Rect{656, 906, 200, 40}));
    EXPECT_EQ(laptop.maxY() - frame.maxY(), 36);
    // Without a usable hole, and for the other shapes, the top-centred frame stays.
    EXPECT_EQ(CutoutShapes::islandFrame(CutoutShape::appleIsland, Size{200, 40}, Size{120, 0}, laptop),
              (Rect{656, 942, 200, 40}));
    EXPECT_EQ(CutoutShapes::islandFrame(CutoutShape::notch, Size{200, 40}, Size{120, 30}, laptop),
              (Rect{656, 942, 200, 40}));
    // The frame shrinks rather than leave a very short screen.
    EXPECT_EQ(CutoutShapes::islandFrame(CutoutShape::appleIsland, Size{200, 40}, Size{120, 30}, Rect{0, 0, 400, 50}),
              (Rect{100, 0, 200, 14}));

    // The top edge may reach 982 − 36 = 946 at most. This rectangle ends at 950, so it moves down
    // by 4 to y = 896. One too tall to fit, next, stops at the bottom of the screen and keeps its
    // height.
    EXPECT_EQ(CutoutShapes::placeBelow(CutoutShape::appleIsland, Rect{10, 900, 100, 50}, Size{120, 30}, laptop),
              (Rect{10, 896, 100, 50}));
    EXPECT_EQ(CutoutShapes::placeBelow(CutoutShape::appleIsland, Rect{10, 900, 100, 2000}, Size{120, 30}, laptop),
              (Rect{10, 0, 100, 2000}));
    EXPECT_EQ(CutoutShapes::placeBelow(CutoutShape::none, Rect{10, 900, 100, 50}, Size{120, 30}, laptop),
              (Rect{10, 900, 100, 50}));
}

TEST(CutoutShape, cornersAreACapsuleOnlyForAClosedFloatingIsland)
{
    // Half the height of 36 gives 18 on both values, and a negative height gives 0 rather than a
    // negative radius. Setting either flag brings back the passed radius of 12. The other shapes
    // keep the first value at 0.
    EXPECT_EQ(CutoutShapes::corners(CutoutShape::appleIsland, 12, 36, false, false), (IslandCorners{18, 18}));
    EXPECT_EQ(CutoutShapes::corners(CutoutShape::appleIsland, 12, -4, false, false), (IslandCorners{0, 0}));
    EXPECT_EQ(CutoutShapes::corners(CutoutShape::appleIsland, 12, 36, true, false), (IslandCorners{12, 12}));
    EXPECT_EQ(CutoutShapes::corners(CutoutShape::appleIsland, 12, 36, false, true), (IslandCorners{12, 12}));
    EXPECT_EQ(CutoutShapes::corners(CutoutShape::notch, 12, 36, false, false), (IslandCorners{0, 12}));
    EXPECT_EQ(CutoutShapes::corners(CutoutShape::none, 20, 36, true, true), (IslandCorners{0, 20}));
}

TEST(NotchStyles, storedChoicesFallBackToTheirDefaults)
{
    // Missing, unknown, empty or wrongly cased texts all end at the same default, so a damaged
    // preference cannot leave a style without a value.
    EXPECT_EQ(MiniNotchSizes::fromStored("large"), MiniNotchSize::large);
    EXPECT_EQ(MiniNotchSizes::fromStored("huge"), MiniNotchSize::medium);
    EXPECT_EQ(MiniNotchSizes::fromStored(std::nullopt), MiniNotchSize::medium);
    EXPECT_EQ(MiniNotchBorders::fromStored(std::nullopt), MiniNotchBorder::sides);
    EXPECT_EQ(MiniNotchBorders::fromStored("full"), MiniNotchBorder::full);
    EXPECT_EQ(NoNotchBarStyles::fromStored(""), NoNotchBarStyle::handle);
    EXPECT_EQ(NoNotchBarStyles::fromStored("ActivityOnly"), NoNotchBarStyle::handle);
    EXPECT_EQ(NoNotchBarStyles::fromStored("activityOnly"), NoNotchBarStyle::activityOnly);

    // In both sizes checked the radius is half the height, 14 / 2 = 7 and 24 / 2 = 12, which makes
    // the ends round.
    EXPECT_EQ(MiniNotchSizes::size(MiniNotchSize::small), (Size{100, 14}));
    EXPECT_EQ(MiniNotchSizes::radius(MiniNotchSize::small), 7);
    EXPECT_EQ(MiniNotchSizes::size(MiniNotchSize::large), (Size{190, 24}));
    EXPECT_EQ(MiniNotchSizes::radius(MiniNotchSize::large), 12);
    EXPECT_TRUE(MiniNotchBorders::drawsTop(MiniNotchBorder::full));
    EXPECT_FALSE(MiniNotchBorders::drawsTop(MiniNotchBorder::sides));
    EXPECT_EQ(MiniNotchSizes::title(MiniNotchSize::medium), "Médio");
    EXPECT_EQ(NoNotchBarStyles::title(NoNotchBarStyle::alwaysVisible), "Ilha sempre visível");
    for (const auto style : NoNotchBarStyles::allCases) {
        EXPECT_EQ(NoNotchBarStyles::fromRawValue(NoNotchBarStyles::rawValue(style)), style);
    }
}

TEST(NoNotchBarStyle, barAndHandleNeverShowTogetherOnAScreenWithoutANotch)
{
    struct Case {
        NoNotchBarStyle style;
        bool hasNotch, activity, expanded;
        bool bar, handle;
    };
    using S = NoNotchBarStyle;
    // The last two columns are bar and handle, and no row has both true. On a screen with a notch
    // the bar shows even in handle style. Without one, activity swaps the handle for the bar, and
    // activityOnly shows neither until there is activity or the island is expanded.
    const Case cases[] = {
        {S::handle, false, false, false, false, true},        {S::alwaysVisible, false, false, false, true, false},
        {S::activityOnly, false, false, false, false, false}, {S::handle, false, true, false, true, false},
        {S::activityOnly, false, false, true, true, false},   {S::handle, true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << NoNotchBarStyles::rawValue(c.style) << " notch " << c.hasNotch
                                        << " activity " << c.activity << " expanded " << c.expanded);
        EXPECT_EQ(NoNotchBarStyles::isBarVisible(c.style, c.hasNotch, c.activity, c.expanded), c.bar);
        EXPECT_EQ(NoNotchBarStyles::showsHandle(c.style, c.hasNotch, c.activity, c.expanded), c.handle);
    }
}
