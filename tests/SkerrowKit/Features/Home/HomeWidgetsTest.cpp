/*
 * Checks the ordered list of enabled widgets from its stored comma-separated text through to
 * edits. Reading is lenient: names are trimmed, and unknown or repeated ones are dropped, so each
 * widget appears at most once. When no list is stored, resolve chooses a fallback from the stored
 * grid, the customised flag and the island size. Order carries meaning, so results are compared as
 * sequences and not as sets.
 */
#include "SkerrowKit/Features/Home/HomeWidgets.h"

#include <gtest/gtest.h>

using namespace skerrow;
using W = HomeWidget;
using List = std::vector<HomeWidget>;

TEST(HomeWidgets, storedListIsParsedLeniently)
{
    struct Case {
        std::optional<std::string_view> stored;
        List expected;
    };
    // Nothing stored and an empty text differ: the first gives the five defaults, the second an
    // empty list. In " timer , music,timer,clock" the spaces go, the second timer is a repeat and
    // clock is unknown, which leaves timer and music. A line break stays part of the name, so
    // "weather\n" matches no widget.
    const Case cases[] = {
        {std::nullopt, {W::music, W::calendar, W::timer, W::agents, W::usage}},
        {"", {}},  // the user switched every widget off
        {",,", {}},
        {"Music,weathers", {}},
        {" timer , music,timer,clock", {W::timer, W::music}},
        {",board,,music,", {W::board, W::music}},
        {"\tweather\u00A0,\u3000notes", {W::weather, W::notes}},  // tabs and every space separator are trimmed
        {"weather\n,notes", {W::notes}},  // line breaks are not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored.value_or("<nothing>")));
        EXPECT_EQ(HomeWidgets::fromStored(c.stored).enabled, c.expected);
    }
}

TEST(HomeWidgets, storedTextReadsBack)
{
    EXPECT_EQ(HomeWidgets({W::board, W::music}).stored(), "board,music");
    EXPECT_EQ(HomeWidgets().stored(), "");
    // An empty list must come back empty and not as the defaults, or switching off the last widget
    // would bring five back.
    EXPECT_EQ(HomeWidgets::fromStored(HomeWidgets().stored()), HomeWidgets());
    // The constructor drops repeats as well and keeps the first position.
    EXPECT_EQ(HomeWidgets({W::music, W::usage, W::music}).enabled, (List{W::music, W::usage}));
}

TEST(HomeWidgets, standardListsGrowWithTheIsland)
{
    EXPECT_EQ(HomeWidgets::standard(IslandSize::normal), HomeWidgets::all());
    EXPECT_EQ(HomeWidgets::standard(IslandSize::large).enabled,
              (List{W::music, W::calendar, W::timer, W::agents, W::usage, W::system, W::awake}));
    // The half list starts with the seven widgets of the large one and adds its own at the end.
    EXPECT_EQ(
        HomeWidgets::standard(IslandSize::half).enabled,
        (List{W::music, W::calendar, W::timer, W::agents, W::usage, W::system, W::awake, W::daySummary, W::notes}));
    EXPECT_EQ(HomeWidgets::legacy().enabled, (List{W::music, W::calendar, W::agents, W::usage, W::mirror}));
}

TEST(HomeWidgets, resolveTakesTheStoredListThenTheLegacyOneThenTheStandard)
{
    // A grid without any items is enough, since it is the presence of the text that counts here.
    const std::string grid = R"({"items":[]})";
    struct Case {
        const char* name;
        std::optional<std::string_view> stored;
        std::optional<std::string_view> gridStored;
        bool customized;
        IslandSize size;
        HomeWidgets expected;
    };
    // The legacy list applies only when there is no stored list, a grid is stored and the page was
    // never customised. Changing any one of these leads to the stored list or to the standard for
    // the size.
    const Case cases[] = {
        {"an empty stored list beats a stored grid", "", grid, false, IslandSize::half, HomeWidgets()},
        {"a stored list", "usage", std::nullopt, true, IslandSize::large, HomeWidgets({W::usage})},
        {"a grid from before the list", std::nullopt, grid, false, IslandSize::half, HomeWidgets::legacy()},
        {"a grid of a customised page", std::nullopt, grid, true, IslandSize::half,
         HomeWidgets::standard(IslandSize::half)},
        {"nothing stored", std::nullopt, std::nullopt, false, IslandSize::large,
         HomeWidgets::standard(IslandSize::large)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HomeWidgets::resolve(c.stored, c.gridStored, c.customized, c.size), c.expected);
    }
}

TEST(HomeWidgets, switchingWidgetsOnAndOff)
{
    HomeWidgets list({W::calendar});
    // A widget switched on goes to the end. Switching on one that is on, or off one that is off,
    // changes neither content nor order.
    list.set(W::music, true);
    EXPECT_EQ(list.enabled, (List{W::calendar, W::music}));
    list.set(W::music, true);
    EXPECT_EQ(list.enabled, (List{W::calendar, W::music}));
    list.set(W::weather, false);
    EXPECT_EQ(list.enabled, (List{W::calendar, W::music}));
    list.set(W::calendar, false);
    EXPECT_EQ(list.enabled, (List{W::music}));
    list.toggle(W::music);
    EXPECT_TRUE(list.enabled.empty());
    list.toggle(W::board);
    EXPECT_TRUE(list.isOn(W::board));
}

TEST(HomeWidgets, moveLandsAfterALaterWidgetAndBeforeAnEarlierOne)
{
    const HomeWidgets start({W::music, W::calendar, W::timer, W::usage});
    struct Case {
        W widget;
        W onto;
        List expected;
    };
    // The moved widget ends at the index its target had: calendar goes from 1 to 3, usage from 3
    // to 0 and music from 0 to 1. If either widget is not on the list, or both are the same,
    // nothing changes.
    const Case cases[] = {
        {W::calendar, W::usage, {W::music, W::timer, W::usage, W::calendar}},
        {W::usage, W::music, {W::usage, W::music, W::calendar, W::timer}},
        {W::music, W::calendar, {W::calendar, W::music, W::timer, W::usage}},
        {W::weather, W::music, start.enabled},
        {W::music, W::weather, start.enabled},
        {W::timer, W::timer, start.enabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << HomeWidgetInfo::rawValue(c.widget) << " onto "
                                        << HomeWidgetInfo::rawValue(c.onto));
        HomeWidgets list = start;
        list.move(c.widget, c.onto);
        EXPECT_EQ(list.enabled, c.expected);
    }
}

TEST(HomeWidgets, orderedListsEveryWidgetOnceEnabledFirst)
{
    const auto ordered = HomeWidgets({W::usage, W::music}).ordered();
    // Fatal, because the next check takes the first six elements.
    ASSERT_EQ(ordered.size(), 15u);
    // The enabled widgets keep their own order, usage before music, and the others follow without
    // repeating them.
    EXPECT_EQ((List(ordered.begin(), ordered.begin() + 6)),
              (List{W::usage, W::music, W::calendar, W::agents, W::mirror, W::system}));
    EXPECT_EQ(ordered.back(), W::weather);
}
