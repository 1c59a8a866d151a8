#include "SkerrowKit/Island/IslandPanelLayout.h"
#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>

using namespace skerrow;
using IslandPanelLayout::Input;

namespace {

/// A laptop screen with a 200-point notch between two 656-point menu areas.
const PanelScreen notched{{0, 0, 1512, 982}, 32, 656, 656, false};
/// A screen as every screen is here: no inset, no auxiliary areas.
const PanelScreen plain{{0, 0, 1920, 1080}, 0, std::nullopt, std::nullopt, false};

/// The y-down rectangle the window system uses, for comparing with what a screenshot shows.
Rect onScreen(const Rect& r, const PanelScreen& screen)
{
    return {r.x, screen.frame.maxY() - r.maxY(), r.width, r.height};
}

}  // namespace

TEST(IslandPanelLayout, closedOnANotchedScreen)
{
    const auto closed = IslandPanelLayout::layout(notched, Input{});
    EXPECT_EQ(closed.cutout, (Size{200, 32}));
    EXPECT_EQ(closed.shape, CutoutShape::notch);
    EXPECT_TRUE(closed.hasNotch);
    EXPECT_EQ(closed.collapsedSize, (Size{200, 32}));
    EXPECT_EQ(closed.maxClosedWing, 150);  // floor(656 / 4) capped at 150
    EXPECT_EQ(closed.target, (Size{212, 35}));
    EXPECT_EQ(closed.panelSize, (Size{780, 35}));  // the open width, the closed island's height
    EXPECT_EQ(closed.frame, (Rect{366, 947, 780, 35}));
    EXPECT_EQ(closed.islandRect, (Rect{650, 947, 212, 35}));
    EXPECT_EQ(closed.dockEdge, std::nullopt);

    Input ring;
    ring.ringOn = true;
    EXPECT_EQ(IslandPanelLayout::layout(notched, ring).target, (Size{216, 37}));
    Input attention;
    attention.attention = true;
    EXPECT_EQ(IslandPanelLayout::layout(notched, attention).target, (Size{216, 37}));
    // The ring is drawn around a real notch only.
    EXPECT_EQ(IslandPanelLayout::layout(plain, ring).target, (Size{212, 31}));
}

TEST(IslandPanelLayout, activityWingsAndCards)
{
    Input card;
    card.activity = true;
    card.wing = 100;
    card.activityCard = true;
    card.cardShape = ActivityLayout::CardShape{false, 1};
    EXPECT_EQ(IslandPanelLayout::layout(notched, card).target, (Size{412, 88}));

    card.wing = 50;  // the card keeps the island at least 380 wide
    EXPECT_EQ(IslandPanelLayout::layout(notched, card).target, (Size{392, 88}));
    card.cardShape = ActivityLayout::CardShape{true, 0};
    EXPECT_EQ(IslandPanelLayout::layout(notched, card).target, (Size{392, 131}));

    Input wings;
    wings.activity = true;
    wings.wing = 72;
    wings.activityCard = false;
    const auto widened = IslandPanelLayout::layout(plain, wings);
    EXPECT_EQ(widened.target, (Size{356, 31}));
    EXPECT_EQ(onScreen(widened.islandRect, plain), (Rect{782, 0, 356, 31}));

    // A wide card on a narrow screen: the panel grows with it and stays on the screen.
    Input wide;
    wide.activity = true;
    wide.wing = 400;
    const PanelScreen narrow{{0, 0, 800, 600}, 0, std::nullopt, std::nullopt, false};
    const auto big = IslandPanelLayout::layout(narrow, wide);
    EXPECT_EQ(big.panelSize, (Size{1012, 31}));
    EXPECT_EQ(big.frame.minX(), 0);
    wide.panelOpen = true;
    EXPECT_EQ(IslandPanelLayout::layout(narrow, wide).panelSize, (Size{1012, 348}));
}

TEST(IslandPanelLayout, cardHeightsRankViceFirst)
{
    using Shape = ActivityLayout::CardShape;
    EXPECT_EQ(IslandPanelLayout::cardHeight(Shape{true, 2}), 96);
    EXPECT_EQ(IslandPanelLayout::cardHeight(Shape{false, 2}), 68);
    EXPECT_EQ(IslandPanelLayout::cardHeight(Shape{false, 3}), 68);
    EXPECT_EQ(IslandPanelLayout::cardHeight(Shape{false, 1}), 53);
    EXPECT_EQ(IslandPanelLayout::cardHeight(Shape{false, 0}), 38);
    EXPECT_EQ(IslandPanelLayout::cardHeight(Shape{false, -1}), 38);
    EXPECT_EQ(IslandPanelLayout::cardHeight(std::nullopt), 68);
}

TEST(IslandPanelLayout, aScreenWithoutANotchGetsTheBar)
{
    const auto closed = IslandPanelLayout::layout(plain, Input{});
    EXPECT_EQ(closed.cutout, std::nullopt);
    EXPECT_EQ(closed.shape, CutoutShape::none);
    EXPECT_FALSE(closed.hasNotch);
    EXPECT_EQ(closed.collapsedSize, (Size{200, 28}));
    EXPECT_EQ(closed.maxClosedWing, 150);
    EXPECT_EQ(closed.target, (Size{212, 31}));
    EXPECT_EQ(onScreen(closed.frame, plain), (Rect{570, 0, 780, 31}));
    EXPECT_EQ(onScreen(closed.islandRect, plain), (Rect{854, 0, 212, 31}));

    // A cutout override applies only where a cutout exists.
    Input floating;
    floating.cutoutOverride = CutoutShape::appleIsland;
    EXPECT_EQ(IslandPanelLayout::layout(plain, floating).shape, CutoutShape::none);
    const auto below = IslandPanelLayout::layout(notched, floating);
    EXPECT_EQ(below.shape, CutoutShape::appleIsland);
    EXPECT_FALSE(below.hasNotch);
    EXPECT_EQ(below.collapsedSize, (Size{200, 28}));
    EXPECT_EQ(below.frame.maxY(), 982 - 32 - 6);
    // A touch screen with a cutout floats the island on its own.
    PanelScreen touch = notched;
    touch.touchCapable = true;
    EXPECT_EQ(IslandPanelLayout::layout(touch, Input{}).shape, CutoutShape::appleIsland);
}

TEST(IslandPanelLayout, openSizes)
{
    Input open;
    open.panelOpen = true;
    const auto normal = IslandPanelLayout::layout(plain, open);
    EXPECT_EQ(normal.target, (Size{780, 300}));
    EXPECT_EQ(normal.panelSize, (Size{780, 348}));
    EXPECT_EQ(onScreen(normal.islandRect, plain), (Rect{570, 0, 780, 300}));

    open.sizeChoice = IslandSize::half;
    const PanelScreen large{{0, 0, 3000, 2000}, 0, std::nullopt, std::nullopt, false};
    EXPECT_EQ(IslandPanelLayout::layout(large, open).target, (Size{1500, 1000}));
    EXPECT_EQ(IslandPanelLayout::layout(large, open).panelSize, (Size{1500, 1048}));
    open.strip = true;
    EXPECT_EQ(IslandPanelLayout::layout(large, open).target, (Size{1500, 1048}));
    EXPECT_EQ(IslandPanelLayout::layout(large, open).panelSize, (Size{1500, 1048}));
    EXPECT_EQ(onScreen(IslandPanelLayout::layout(plain, open).frame, plain), (Rect{460, 0, 1000, 588}));
    // Closed, the panel keeps the open width and only the closed island's height; while it keeps the open size
    // (an open on its way, the start-up drawing), that is the open size with the strip.
    open.panelOpen = false;
    EXPECT_EQ(IslandPanelLayout::layout(large, open).panelSize, (Size{1500, 31}));
    EXPECT_EQ(onScreen(IslandPanelLayout::layout(plain, open).frame, plain), (Rect{460, 0, 1000, 31}));
    open.openSized = true;
    const auto openSized = IslandPanelLayout::layout(large, open);
    EXPECT_EQ(openSized.panelSize, (Size{1500, 1048}));
    EXPECT_EQ(openSized.target, (Size{212, 31}));
}

TEST(IslandPanelLayout, dockedAtAnEdge)
{
    Input docked;
    docked.placement = DockPlacement::onSide(DockEdge::left, 400);
    const auto tab = IslandPanelLayout::layout(plain, docked);
    EXPECT_EQ(tab.dockEdge, DockEdge::left);
    EXPECT_EQ(tab.frame, (Rect{0, 352, 28, 96}));
    EXPECT_EQ(tab.islandRect, tab.frame);  // the whole tab

    docked.panelOpen = true;
    docked.placement = DockPlacement::onSide(DockEdge::right, 1000);
    const auto open = IslandPanelLayout::layout(plain, docked);
    EXPECT_EQ(open.dockEdge, DockEdge::right);
    EXPECT_EQ(open.frame, (Rect{1140, 732, 780, 348}));
    EXPECT_EQ(open.islandRect, (Rect{1140, 780, 780, 300}));
}

TEST(IslandPanelLayout, dragOverrideMakesMainFollowTheDrag)
{
    EXPECT_EQ(IslandPanelLayout::effectiveMode(ScreenMode::main, true), ScreenMode::choose);
    EXPECT_EQ(IslandPanelLayout::effectiveMode(ScreenMode::main, false), ScreenMode::main);
    EXPECT_EQ(IslandPanelLayout::effectiveMode(ScreenMode::all, true), ScreenMode::all);
}
