#include "SkerrowKit/Features/Home/HomeWidgets.h"

#include <gtest/gtest.h>

using namespace skerrow;
using W = HomeWidget;

TEST(HomeWidgets, theStoredListReadsLeniently)
{
    EXPECT_EQ(HomeWidgets::fromStored(std::nullopt), HomeWidgets::all());
    EXPECT_EQ(HomeWidgets::fromStored("").enabled, std::vector<HomeWidget>{});
    EXPECT_EQ(HomeWidgets::fromStored(",relógio,").enabled, std::vector<HomeWidget>{});
    EXPECT_EQ(HomeWidgets::fromStored(" timer ,\u00a0music,,timer,relógio").enabled, (std::vector{W::timer, W::music}));
    EXPECT_EQ(HomeWidgets({W::board, W::music, W::board}).stored(), "board,music");
    EXPECT_EQ(HomeWidgets(std::vector<HomeWidget>{}).stored(), "");
}

TEST(HomeWidgets, standardListsAndTheResolvedOne)
{
    EXPECT_EQ(HomeWidgets::standard(IslandSize::normal).enabled, (std::vector{W::music, W::calendar, W::timer, W::agents, W::usage}));
    EXPECT_EQ(HomeWidgets::standard(IslandSize::large).enabled,
              (std::vector{W::music, W::calendar, W::timer, W::agents, W::usage, W::system, W::awake}));
    EXPECT_EQ(HomeWidgets::standard(IslandSize::half).enabled,
              (std::vector{W::music, W::calendar, W::timer, W::agents, W::usage, W::system, W::awake, W::daySummary, W::notes}));

    EXPECT_EQ(HomeWidgets::resolve("", "{}", false, IslandSize::large).enabled, std::vector<HomeWidget>{});
    EXPECT_EQ(HomeWidgets::resolve(std::nullopt, "{}", false, IslandSize::half), HomeWidgets::legacy());
    EXPECT_EQ(HomeWidgets::resolve(std::nullopt, "{}", true, IslandSize::large),
              HomeWidgets::standard(IslandSize::large));
    EXPECT_EQ(HomeWidgets::resolve(std::nullopt, std::nullopt, false, IslandSize::half),
              HomeWidgets::standard(IslandSize::half));
}
