#include "SkerrowKit/Island/TabPick.h"
#include "SkerrowKit/Island/TabFooter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skerrow;
using T = IslandTab;

TEST(TabPick, slotIsClampedToTheStrip)
{
    struct Case {
        double x;
        double inset;
        double slot;
        int count;
        int expected;
    };
    const Case cases[] = {
        {5, 10, 40, 7, 0},  // left of the inset
        {10, 10, 40, 7, 0},   {49.9, 10, 40, 7, 0}, {50, 10, 40, 7, 1}, {130, 10, 40, 7, 3},
        {1000, 10, 40, 7, 6},  // beyond the last slot
        {50, 10, 0, 7, 0},    {50, 10, -4, 7, 0},   {50, 10, 40, 0, 0}, {NAN, 10, 40, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " slot " << c.slot << " count " << c.count);
        EXPECT_EQ(TabPick::slot(c.x, c.inset, c.slot, c.count), c.expected);
    }
}

TEST(TabPick, aRepeatedPickWithinTheWindowIsIgnored)
{
    TabPick pick;
    const Date t0{500};
    EXPECT_TRUE(pick.shouldSelect(T::tray, T::home, t0));
    // The same tab again within 0.3 s: ignored even though the current tab changed meanwhile.
    EXPECT_FALSE(pick.shouldSelect(T::tray, T::timer, t0 + 0.29));
    EXPECT_EQ(pick.last->at, t0);
    // From 0.3 s on the pick is evaluated afresh.
    EXPECT_TRUE(pick.shouldSelect(T::tray, T::timer, t0 + 0.3));
    // A pick of the tab already shown is recorded but does not switch.
    EXPECT_FALSE(pick.shouldSelect(T::usage, T::usage, t0 + 1));
    EXPECT_EQ(pick.last->tab, T::usage);
    // A clock that went back is never a repeat.
    EXPECT_TRUE(pick.shouldSelect(T::usage, T::home, t0 + 0.9));
    // Another tab within the window is not a repeat.
    EXPECT_TRUE(pick.shouldSelect(T::clipboard, T::usage, t0 + 0.95));
}

TEST(TabFooter, decidePerTab)
{
    using F = TabFooter;
    struct Case {
        T tab;
        bool firstOpen;
        bool editing;
        bool content;
        F expected;
    };
    const Case cases[] = {
        {T::home, false, true, false, F::homeEdit},  {T::home, true, true, true, F::homeEdit},
        {T::home, true, false, true, F::none},       {T::home, false, false, true, F::status},
        {T::home, false, false, false, F::none},     {T::agenda, true, false, true, F::none},
        {T::agenda, true, true, true, F::status},    {T::agenda, false, false, true, F::status},
        {T::tray, true, false, true, F::status},     {T::sessions, false, false, false, F::none},
        {T::clipboard, false, false, true, F::none}, {T::usage, false, false, true, F::none},
        {T::timer, false, false, true, F::none},     {T::shortcuts, false, false, true, F::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << IslandTabs::rawValue(c.tab) << " first " << c.firstOpen << " edit "
                                        << c.editing << " content " << c.content);
        EXPECT_EQ(TabFooters::decide(c.tab, c.firstOpen, c.editing, c.content), c.expected);
    }
}

TEST(TabFooter, statusContentAndChips)
{
    // Music already on Home does not count there, but counts on other tabs.
    EXPECT_FALSE(TabFooters::statusHasContent(T::home, true, true, false, true, false));
    EXPECT_TRUE(TabFooters::statusHasContent(T::tray, true, true, false, true, false));
    EXPECT_TRUE(TabFooters::statusHasContent(T::home, true, false, false, false, false));
    EXPECT_TRUE(TabFooters::statusHasContent(T::home, false, false, true, false, false));
    // A busy tray counts away from the tray page, and only with the tray module on.
    EXPECT_TRUE(TabFooters::statusHasContent(T::sessions, false, false, false, true, true));
    EXPECT_FALSE(TabFooters::statusHasContent(T::tray, false, false, false, true, true));
    EXPECT_FALSE(TabFooters::statusHasContent(T::sessions, false, false, false, false, true));

    EXPECT_FALSE(TabFooters::showsMiniMusic(T::home, true, true));
    EXPECT_TRUE(TabFooters::showsMiniMusic(T::home, true, false));
    EXPECT_TRUE(TabFooters::showsMiniMusic(T::timer, true, true));
    EXPECT_FALSE(TabFooters::showsMiniMusic(T::timer, false, false));
    EXPECT_FALSE(TabFooters::showsTrayChip(T::tray));
    EXPECT_TRUE(TabFooters::showsTrayChip(T::home));
}
