/*
 * Tables of island states run through the IslandFrame functions, which turn a state into a size,
 * corner radii, an outline, a bar or handle, motions, a fill and a window shape. Apart from the
 * fill test, which builds its own FillInput, the tests start from one closed bar and change a few
 * fields. A fresh input is built for each row, so rows do not depend on their order. Where a row
 * sets several states at once, it pins which of them wins.
 */
#include "SkerrowKit/Island/IslandFrame.h"

#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace skerrow;
using IslandFrame::Input;
using IslandFrame::Motion;
using IslandFrame::OutlineRole;
using Card = ActivityLayout::CardShape;

namespace {

// Returned by value, so changing one row's copy cannot leak into the next. Fields not set here
// keep the defaults of Input, and the expected sizes below are worked out from this 200 by 28
// shell.
Input closedBar()
{
    Input in;
    in.shell = {200, 28};
    in.open = {780, 300};
    return in;
}

}  // namespace

TEST(IslandFrame, sizeRadiusAndCornersFollowTheState)
{
    struct Row {
        const char* what;
        Input in;
        Size size;
        double radius;
        IslandCorners corners;
    };
    // Applies one row's change to a fresh closed bar. The parameter is auto because each lambda
    // passed in has a type of its own.
    auto with = [](auto change) {
        Input in = closedBar();
        change(in);
        return in;
    };
    // Radius and corners are separate columns because they can differ: the floating capsule
    // reports a radius of 24 but corners of 14, half its height of 28.
    const Row rows[] = {
        {"closed notch, nothing to show",
         with([](Input& in) {
             in.hasNotch = true;
             in.cutout = CutoutShape::notch;
         }),
         {200, 28},
         10,
         {0, 10}},
        {"closed bar without a notch", closedBar(), {200, 28}, 24, {0, 24}},
        {"floating island is a capsule",
         with([](Input& in) { in.cutout = CutoutShape::appleIsland; }),
         {200, 28},
         24,
         {14, 14}},
        {"floating island with a card",
         with([](Input& in) {
             in.cutout = CutoutShape::appleIsland;
             in.activityVisible = true;
             // A card adds its height below the shell and keeps the width at 380 or more. One body
             // line is worth 53, so 28 + 53 = 81.
             in.layoutCard = Card{false, 1};
         }),
         {380, 81},
         22,
         {22, 22}},
        {"open",
         with([](Input& in) {
             in.expanded = true;
             // The open size wins over the card: the height stays 300 and the radius is 38, not
             // the card's 22.
             in.layoutCard = Card{true, 0};
         }),
         {780, 300},
         38,
         {0, 38}},
        {"wings",
         with([](Input& in) {
             in.activityVisible = true;
             // A wing is added on both sides and leaves the height alone: 200 + 2 * 72 = 344.
             in.wing = 72;
         }),
         {344, 28},
         24,
         {0, 24}},
        {"vice card widens past 380",
         with([](Input& in) {
             in.activityVisible = true;
             // Here the wings outgrow the card's minimum: 200 + 2 * 150 = 500. The height is the
             // taller shell plus the vice card, 32 + 96 = 128.
             in.wing = 150;
             in.shell = {200, 32};
             in.layoutCard = Card{true, 2};
         }),
         {500, 128},
         22,
         {0, 22}},
        {"card of no body line",
         with([](Input& in) {
             in.activityVisible = true;
             // A card with no body line still takes 38, so 28 + 38 = 66.
             in.layoutCard = Card{false, 0};
         }),
         {380, 66},
         22,
         {0, 22}},
        {"card of two lines",
         with([](Input& in) {
             in.activityVisible = true;
             // Lines past the second add no height: five lines give 28 + 68 = 96.
             in.layoutCard = Card{false, 5};
         }),
         {380, 96},
         22,
         {0, 22}},
        {"a card without the wings shown is no card",
         with([](Input& in) {
             // activityVisible is not set, so the card changes neither the size nor the radius.
             in.layoutCard = Card{false, 1};
         }),
         {200, 28},
         24,
         {0, 24}},
        {"priming swells the closed island", with([](Input& in) { in.priming = true; }), {212, 31}, 24, {0, 24}},
        {"not under reduced motion",
         with([](Input& in) {
             in.priming = true;
             // Priming alone gives 212 by 31, which is 12 wider and 3 taller than the shell; this
             // flag cancels that growth.
             in.reduceMotion = true;
         }),
         {200, 28},
         24,
         {0, 24}},
        {"nor once open",
         with([](Input& in) {
             in.priming = true;
             in.expanded = true;
         }),
         {780, 300},
         38,
         {0, 38}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(IslandFrame::size(row.in), row.size);
        EXPECT_EQ(IslandFrame::radius(row.in), row.radius);
        EXPECT_EQ(IslandFrame::corners(row.in), row.corners);
    }
}

// The upper rows leave lower-ranked flags on, so swapping two rules in outline() fails a row. The
// order is drag, waiting approval, open, notch ring, then clear.
TEST(IslandFrame, outlineTakesTheFirstRuleThatHolds)
{
    struct Row {
        const char* what;
        bool drop, pending, expanded, contrast, notch, ring;
        IslandFrame::Outline outline;
    };
    // Contrast matters only once the open rule is reached, where it raises 0.08 to 0.35; the
    // approval row has it on and keeps its 1. The ring needs both its flag and a notch, otherwise
    // the outline is clear.
    const Row rows[] = {
        {"drag beats a waiting approval", true, true, true, false, true, true, {OutlineRole::accent, 1, 1.5}},
        {"waiting approval", false, true, true, true, true, true, {OutlineRole::warning, 1, 1}},
        {"open", false, false, true, false, true, true, {OutlineRole::text, 0.08, 1}},
        {"open, increased contrast", false, false, true, true, false, false, {OutlineRole::text, 0.35, 1}},
        {"notch ring", false, false, false, false, true, true, {OutlineRole::ring, 0.85, 1}},
        {"ring without a notch", false, false, false, false, false, true, {OutlineRole::clear, 0, 1}},
        {"nothing", false, false, false, false, true, false, {OutlineRole::clear, 0, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Input in = closedBar();
        in.dropTargeted = row.drop;
        in.pendingPermissions = row.pending;
        in.expanded = row.expanded;
        in.increasedContrast = row.contrast;
        in.hasNotch = row.notch;
        in.ringOn = row.ring;
        EXPECT_EQ(IslandFrame::outline(in), row.outline);
    }
}

// No row expects the bar and the handle together. The handle style gives way to the bar when there
// is a notch or activity, and activityOnly shows neither until there is activity or the island
// opens.
TEST(IslandFrame, barAndHandleFollowTheBarStyle)
{
    using S = NoNotchBarStyle;
    struct Row {
        S style;
        bool notch, activity, expanded;
        bool bar, handle;
    };
    const Row rows[] = {
        {S::handle, false, false, false, false, true},        {S::alwaysVisible, false, false, false, true, false},
        {S::activityOnly, false, false, false, false, false}, {S::activityOnly, false, true, false, true, false},
        {S::activityOnly, false, false, true, true, false},   {S::handle, true, false, false, true, false},
        {S::handle, false, true, false, true, false},
    };
    for (const auto& row : rows) {
        // The leading std::string makes every + a string concatenation, since two char pointers
        // cannot be added. The parentheses are needed because + binds tighter than the conditional
        // operator.
        SCOPED_TRACE(std::string(NoNotchBarStyles::rawValue(row.style)) + (row.notch ? " notch" : "") +
                     (row.activity ? " activity" : "") + (row.expanded ? " open" : ""));
        Input in = closedBar();
        in.barStyle = row.style;
        in.hasNotch = row.notch;
        in.activityVisible = row.activity;
        in.expanded = row.expanded;
        EXPECT_EQ(IslandFrame::barVisible(in), row.bar);
        EXPECT_EQ(IslandFrame::handleVisible(in), row.handle);
    }
}

// Width and height have separate motions so that a close can be staged: the width starts at once
// and the height follows 0.06 later on a motion of its own.
TEST(IslandFrame, closingNarrowsQuicklyThenShortensALittleLater)
{
    struct Row {
        bool reduce, closing;
        Motion width, height;
        double delay;
    };
    // Reduced motion outranks closing: with it on, both directions fade and the height has no
    // delay.
    const Row rows[] = {
        {false, false, Motion::openSpring, Motion::openSpring, 0},
        {false, true, Motion::closeQuick, Motion::closeSpring, 0.06},
        {true, true, Motion::fade, Motion::fade, 0},
        {true, false, Motion::fade, Motion::fade, 0},
    };
    for (const auto& row : rows) {
        Input in = closedBar();
        in.reduceMotion = row.reduce;
        in.closing = row.closing;
        EXPECT_EQ(IslandFrame::widthMotion(in), row.width);
        EXPECT_EQ(IslandFrame::heightMotion(in), row.height);
        EXPECT_EQ(IslandFrame::heightDelay(in), row.delay);
    }
}

// Glass is see-through only while open and without reduced transparency; in the other rows the
// body stays at 1.
TEST(IslandFrame, fillIsSolidWhileClosedAndTintedGlassOnlyOpen)
{
    using B = IslandBackground;
    using Sky = IslandFrame::Fill::Sky;
    struct Row {
        const char* what;
        IslandFrame::FillInput in;
        IslandFrame::Fill fill;
    };
    // Asked of GlassIntensity instead of written as a number, so the row follows that function.
    // The 0.35 has to match the intensity set in the lambda below, or the open glass row fails.
    const double tint = GlassIntensity::tintOpacity(0.35, B::glass);
    // Only kind and expanded are required, and the rest default to off. The later arguments are
    // positional, so a row that needs hasPicture must spell out all those before it.
    const auto in = [](B kind, bool expanded, std::optional<SeasonLook> season = std::nullopt, bool editing = false,
                       bool wantedMax = false, bool reduceTransparency = false, bool hasPicture = false) {
        IslandFrame::FillInput input;
        input.kind = kind;
        input.intensity = 0.35;
        input.reduceTransparency = reduceTransparency;
        input.expanded = expanded;
        input.editing = editing;
        input.wantedMax = wantedMax;
        input.season = season;
        input.hasPicture = hasPicture;
        return input;
    };
    const auto christmas = SeasonLook::christmas;
    const auto vice = SeasonLook::vice;
    // The picture flag needs the image kind, an open island and a loaded picture; reduced
    // transparency does not clear it. Rows that omit it get the default. A season draws its sky
    // and stroke when open, while closed only vice at wantedMax gets a sky, without the stroke.
    const Row rows[] = {
        {"black, open", in(B::black, true), {1, false, 0, Sky::none, false}},
        {"glass, closed", in(B::glass, false), {1, false, 0, Sky::none, false}},
        {"glass, open", in(B::glass, true), {tint, true, 0, Sky::none, false}},
        {"glass under reduced transparency",
         in(B::glass, true, std::nullopt, false, false, true),
         {1, false, 0, Sky::none, false}},
        {"picture without one loaded", in(B::image, true), {1, false, 0, Sky::none, false}},
        {"picture, open",
         in(B::image, true, std::nullopt, false, false, false, true),
         {1, false, 0, Sky::none, false, true}},
        {"picture, closed",
         in(B::image, false, std::nullopt, false, false, false, true),
         {1, false, 0, Sky::none, false, false}},
        {"picture under reduced transparency",
         in(B::image, true, std::nullopt, false, false, true, true),
         {1, false, 0, Sky::none, false, true}},
        {"black with a picture still held",
         in(B::black, true, std::nullopt, false, false, false, true),
         {1, false, 0, Sky::none, false, false}},
        {"editing Home", in(B::black, true, std::nullopt, true), {1, false, 0.85, Sky::none, false}},
        {"christmas, open", in(B::black, true, christmas), {1, false, 0, Sky::christmas, true}},
        {"christmas, closed at the top level",
         in(B::black, false, christmas, false, true),
         {1, false, 0, Sky::none, false}},
        {"vice, open", in(B::black, true, vice), {1, false, 0, Sky::vice, true}},
        {"vice, closed", in(B::black, false, vice), {1, false, 0, Sky::none, false}},
        {"vice, closed at the top level", in(B::black, false, vice, false, true), {1, false, 0, Sky::wanted, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto fill = IslandFrame::fill(row.in);
        // The body can come from a calculation, so it gets a tolerance; the other fields are
        // compared exactly.
        EXPECT_NEAR(fill.body, row.fill.body, 1e-12);
        EXPECT_EQ(fill.topBand, row.fill.topBand);
        EXPECT_EQ(fill.editDim, row.fill.editDim);
        EXPECT_EQ(fill.sky, row.fill.sky);
        EXPECT_EQ(fill.seasonStroke, row.fill.seasonStroke);
        EXPECT_EQ(fill.picture, row.fill.picture);
    }
    // If the tint were 1, the open glass row would expect the same body as a solid fill and prove
    // nothing about the glass.
    EXPECT_LT(tint, 1);
}

// windowShape() returns the part of the island's rectangle that the window keeps, so the expected
// shapes lie within that rectangle.
TEST(IslandFrame, theWindowKeepsWhatIsDrawn)
{
    // The room for a swollen bar: 200 + 12 wide and 28 + 3 high. Its middle is x = 390, so the
    // resting bar starts at 390 - 100 = 290 and the 140-wide handle at 390 - 70 = 320.
    const Rect island{284, 0, 212, 31};
    struct Row {
        const char* what;
        NoNotchBarStyle style;
        bool activity, panelOpen;
        IslandOutline::Rounded shape;
        // Has a default so that only the swelling row needs to give it.
        bool priming = false;
    };
    // With nothing to show, activityOnly still keeps a strip 1 high over the full 212. The open
    // panel keeps the whole rectangle, with a bottom radius of 31, equal to its height.
    const Row rows[] = {
        // The panel's rectangle has room for the bar to swell: the window keeps only the bar as drawn.
        {"the bar", NoNotchBarStyle::alwaysVisible, false, false, {{290, 0, 200, 28}, 0, 24}},
        {"wings wider than the room, cut to it", NoNotchBarStyle::handle, true, false, {{284, 0, 212, 28}, 0, 24}},
        {"the bar swelling under the pointer", NoNotchBarStyle::alwaysVisible, false, false, {island, 0, 24}, true},
        {"the handle under the top edge", NoNotchBarStyle::handle, false, false, {{320, 0, 140, 18}, 0, 9}},
        {"a hairline that still takes the pointer",
         NoNotchBarStyle::activityOnly,
         false,
         false,
         {{284, 0, 212, 1}, 0, 0}},
        {"the open panel while the island closes", NoNotchBarStyle::handle, false, true, {island, 0, 31}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Input in = closedBar();
        in.barStyle = row.style;
        in.activityVisible = row.activity;
        in.priming = row.priming;
        // The last two arguments are the handle's size and corner radius, which come back
        // unchanged in the handle row.
        const auto shape = IslandFrame::windowShape(in, row.panelOpen, island, {140, 18}, 9);
        EXPECT_EQ(shape.rect, row.shape.rect);
        EXPECT_EQ(shape.top, row.shape.top);
        EXPECT_EQ(shape.bottom, row.shape.bottom);
    }
}
