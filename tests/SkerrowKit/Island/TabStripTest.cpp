/*
 * Covers the arithmetic behind the tab strip and the pill that holds the tabs. TabStrip turns the
 * island's open and collapsed widths into room for the pill, splits the tabs into shown and hidden
 * ones for that room, and chooses the overflow target, the slide direction and the right-hand
 * controls. TabPillGeometry works inside the pill, mapping positions to tabs and shaping the lens
 * that marks the selection. Both count 32 points per tab plus 6 for the pill itself, so the two
 * sets of numbers must change together.
 */
#include "SkerrowKit/Island/TabStrip.h"
#include "SkerrowKit/Island/TabPillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skerrow;
using T = IslandTab;
using C = TabStrip::Control;

namespace {
const std::vector<T> five = {T::home, T::tray, T::clipboard, T::sessions, T::usage};
}

TEST(TabStrip, widthsNeverGoBelowZero)
{
    struct Case {
        double open;
        double collapsed;
        TabStrip::Widths expected;
    };
    // The side gets half the difference less 16, and the pill gets 12 less than the side. For 780
    // over 200 that is 580 / 2 - 16 = 274 and 274 - 12 = 262. At 240 over 200 the side keeps 4 and
    // the pill would be -8, so it is clamped to 0. A NaN width also gives zeros.
    const Case cases[] = {
        {780, 200, {274, 262}}, {300, 200, {34, 22}},  // open − collapsed = 100
        {240, 200, {4, 0}},  // room for the side, none for the pill
        {200, 200, {0, 0}},     {100, 200, {0, 0}},   {NAN, 200, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << " over " << c.collapsed);
        EXPECT_EQ(TabStrip::widths(c.open, c.collapsed), c.expected);
    }
}

TEST(TabStrip, splitKeepsTheCurrentTabInThePill)
{
    const std::vector<T> four = {T::home, T::tray, T::clipboard, T::sessions};
    struct Case {
        const char* what;
        std::vector<T> visible;
        T tab;
        double room;
        std::vector<T> shown;
        std::vector<T> hidden;
    };
    // All tabs show if 6 + 32 per tab fits. Otherwise 32 points are set aside for the overflow
    // button before counting. Five tabs need 166; at 165 the button leaves 133, and (133 - 6) / 32
    // allows three whole tabs, which is why one point costs two tabs. At least one tab is shown
    // even when the room is too small, and the hidden ones keep their order.
    const Case cases[] = {
        {"a pill room of 22 shows one tab, the current one",
         four,
         T::clipboard,
         22,
         {T::clipboard},
         {T::home, T::tray, T::sessions}},
        {"exactly room for all", five, T::home, 6 + 32 * 5, five, {}},
        {"one point short: two fewer",
         five,
         T::home,
         6 + 32 * 5 - 1,
         {T::home, T::tray, T::clipboard},
         {T::sessions, T::usage}},
        {"a current tab beyond those that fit takes the last place",
         five,
         T::usage,
         6 + 32 * 3 + 32,
         {T::home, T::tray, T::usage},
         {T::clipboard, T::sessions}},
        {"a single tab always shows", {T::timer}, T::timer, 0, {T::timer}, {}},
        {"a current tab that is not visible: split around the first",
         five,
         T::timer,
         22,
         {T::home},
         {T::tray, T::clipboard, T::sessions, T::usage}},
        {"no visible tabs", {}, T::home, 100, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto split = TabStrip::split(c.visible, c.tab, c.room);
        EXPECT_EQ(split.shown, c.shown);
        EXPECT_EQ(split.hidden, c.hidden);
    }
}

TEST(TabStrip, overflowAlternatesBetweenTheFirstHiddenTabs)
{
    // Room for two: A, B shown. The button picks the first hidden tab each time.
    const double room = 6 + 32 * 2 + 32;
    T tab = T::home;
    const T expected[] = {T::clipboard, T::tray, T::clipboard};
    // From home the shown pair is home and tray, so clipboard is the first hidden tab. Selecting
    // it pushes tray out of the last place, which makes tray the next target, and so on. The third
    // tab onwards is therefore not reached by this button alone at this width.
    for (const T next : expected) {
        const auto target = TabStrip::overflowTarget(five, tab, room);
        // An assertion rather than an expectation, because the target is dereferenced right after
        // it.
        ASSERT_TRUE(target);
        EXPECT_EQ(*target, next);
        tab = *target;
    }
    EXPECT_EQ(TabStrip::overflowTarget(five, T::home, 1000), std::nullopt) << "everything fits";
}

TEST(TabStrip, directionIsBackwardOnlyForATabBeforeTheCurrentOne)
{
    struct Case {
        T current;
        T target;
        int expected;
    };
    // The result is -1 if the target's place comes before the current one, otherwise 1, so picking
    // the same tab gives 1. Timer is not in the list: as a target it counts as place 0, which lies
    // before tray at place 1 and gives -1.
    const Case cases[] = {
        {T::clipboard, T::tray, -1},     {T::clipboard, T::home, -1}, {T::clipboard, T::usage, 1},
        {T::clipboard, T::clipboard, 1}, {T::timer, T::home, 1},  // the current tab is not visible
        {T::tray, T::timer, -1},  // a target that is not visible counts as the first place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << IslandTabs::rawValue(c.current) << " → " << IslandTabs::rawValue(c.target));
        EXPECT_EQ(TabStrip::direction(five, c.current, c.target), c.expected);
    }
}

TEST(TabStrip, rightClusterControlsFollowTheirConditions)
{
    struct Case {
        bool badge;
        T tab;
        bool docked;
        bool ask;
        std::vector<C> expected;
    };
    // The controls keep one fixed order and each condition only adds its own entry. Pin and
    // preferences appear in every row; the edit button depends on the Home tab, not on the other
    // flags.
    const Case cases[] = {
        {false, T::tray, false, false, {C::pin, C::preferences}},
        {false, T::home, false, true, {C::homeEdit, C::pin, C::assistant, C::preferences}},
        {true, T::home, true, true, {C::appBadge, C::homeEdit, C::pin, C::backToNotch, C::assistant, C::preferences}},
        {true, T::timer, true, false, {C::appBadge, C::pin, C::backToNotch, C::preferences}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TabStrip::controls(c.badge, c.tab, c.docked, c.ask), c.expected);
    }
    // Editing applies only when the flag is set and Home is the current tab; a flag left on does
    // not affect other tabs.
    EXPECT_TRUE(TabStrip::editsHome(true, T::home));
    EXPECT_FALSE(TabStrip::editsHome(true, T::tray));
    EXPECT_FALSE(TabStrip::editsHome(false, T::home));
}

TEST(TabStrip, controlTexts)
{
    EXPECT_EQ(TabStrip::pin(true),
              (TabStrip::ControlLook{"pin.fill", "Soltar a ilha", "Soltar (a ilha volta a fechar ao sair o mouse)"}));
    EXPECT_EQ(TabStrip::pin(false), (TabStrip::ControlLook{"pin", "Fixar a ilha aberta", "Fixar aberta"}));
    // The optional second argument changes the help text for both pin states. Only a fragment is
    // compared, so the rest of the sentence may change freely.
    EXPECT_NE(TabStrip::pin(true, true).help.find("um clique em outro app não a solta"), std::string::npos);
    EXPECT_NE(TabStrip::pin(false, true).help.find("só este botão a solta"), std::string::npos);
    // Without the assistant the button becomes a calculator and the passed symbol is ignored.
    EXPECT_EQ(TabStrip::assistant(false, "sparkles"),
              (TabStrip::ControlLook{"plus.forwardslash.minus", "Calculadora", "Calculadora"}));
    EXPECT_EQ(TabStrip::assistant(true, "sparkles"),
              (TabStrip::ControlLook{"sparkles", "Pergunte à ilha", "Pergunte à ilha"}));
    EXPECT_EQ(TabStrip::overflow().label, "Mais abas");
    EXPECT_EQ(TabStrip::backToNotch().symbol, "arrow.up.to.line");
}

TEST(TabPillGeometry, slotsOfTheStripsPill)
{
    const TabPillGeometry pill{.count = 5};
    EXPECT_EQ(pill.width(), 166);
    EXPECT_EQ(pill.totalHeight(), 32);
    // Each slot is 32 wide after 3 points of padding, so centre i lies at 3 + 16 + 32 * i: 19 for
    // the first and 147 for the fifth.
    const double centres[] = {19, 51, 83, 115, 147};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pill.centre(i), centres[i]);
    EXPECT_EQ(TabPillGeometry{}.width(), 6) << "a pill without tabs";
}

TEST(TabPillGeometry, whatLiesUnderAPoint)
{
    const TabPillGeometry pill{.count = 5};
    struct Case {
        double x;
        std::optional<int> under;
        std::optional<int> picked;
        double dragged;
    };
    // Three readings of one position. A tab is under the point only if its centre is less than 16
    // away, so 35, midway between 19 and 51, has none. A pick still answers there, taking the
    // right-hand tab, and beyond the ends it takes the nearest tab. The dragged position is held
    // between the first and last centres, 19 and 147.
    const Case cases[] = {
        {35, std::nullopt, 1, 35},  // both neighbours exactly 16 away
        {36, 1, 1, 36},
        {2, std::nullopt, 0, 19},
        {19, 0, 0, 19},
        {170, std::nullopt, 4, 147},  // beyond the pill's end
        {200, std::nullopt, 4, 147},
        {-40, std::nullopt, 0, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        EXPECT_EQ(pill.underIndex(c.x), c.under);
        EXPECT_EQ(pill.pick(c.x), c.picked);
        EXPECT_EQ(pill.dragX(c.x), c.dragged);
    }
    const TabPillGeometry empty{};
    EXPECT_EQ(empty.pick(3), std::nullopt) << "no tab to read from an empty pill";
    EXPECT_EQ(empty.underIndex(3), std::nullopt);
}

TEST(TabPillGeometry, lensRestsUnderTheSelectionOrTheFirstSlot)
{
    const TabPillGeometry pill{.count = 5};
    EXPECT_EQ(pill.restX(3), 115);
    EXPECT_EQ(pill.restX(std::nullopt), 19);
    // Index 7 does not exist in a pill of five, so it is treated like no selection.
    EXPECT_EQ(pill.restX(7), 19);
}

TEST(TabPillGeometry, aPressBecomesADragPastFourPoints)
{
    EXPECT_FALSE(TabPillGeometry::drags(false, 3));
    // The distance counts, not the direction, and exactly 4 points is still a press.
    EXPECT_FALSE(TabPillGeometry::drags(false, -4));
    EXPECT_TRUE(TabPillGeometry::drags(false, 4.5));
    EXPECT_TRUE(TabPillGeometry::drags(false, -5));
    EXPECT_TRUE(TabPillGeometry::drags(true, 0)) << "once dragging, always dragging";
}

TEST(TabPillGeometry, lensStretchesWithTheDistanceLeft)
{
    struct Case {
        double x;
        double target;
        bool stretches;
        double s;
    };
    // The stretch is the distance left divided by the slot width, capped at 1. From 35 to 51 it is
    // 16 / 32 = 0.5, which gives a lens 39 wide at a vertical scale of 0.96. From 19 to 115 it
    // would be 3 and stays at 1. With stretching off it is 0 at any distance.
    const Case cases[] = {
        {51, 51, true, 0},
        {35, 51, true, 0.5},
        {19, 115, true, 1},
        {19, 115, false, 0},
    };
    const TabPillGeometry pill{.count = 5};
    for (const auto& c : cases) {
        const double s = TabPillGeometry::stretch(c.x, c.target, 32, c.stretches);
        EXPECT_DOUBLE_EQ(s, c.s);
        EXPECT_DOUBLE_EQ(pill.lensWidth(s), 32 + 14 * c.s);
        EXPECT_DOUBLE_EQ(TabPillGeometry::lensVerticalScale(s), 1 - 0.08 * c.s);
    }
}
