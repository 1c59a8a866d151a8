/*
 * Checks that widget and card names survive the way from enum value to text and back, which stored
 * lists and grids depend on, and that the lookup refuses near misses instead of guessing.
 */
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Features/Home/NowCard.h"

#include <gtest/gtest.h>

#include <set>

using namespace skerrow;

TEST(HomeWidget, rawNamesRoundTripAndAreCaseSensitive)
{
    // A set drops repeats, so its final size of 15 shows that no two widgets share a name.
    std::set<std::string_view> names;
    for (const auto widget : HomeWidgetInfo::allCases) {
        names.insert(HomeWidgetInfo::rawValue(widget));
        EXPECT_EQ(HomeWidgetInfo::fromRawValue(HomeWidgetInfo::rawValue(widget)), widget);
        EXPECT_EQ(HomeWidgetInfo::minSpan(widget).h, 1);
    }
    EXPECT_EQ(names.size(), 15u);
    EXPECT_EQ(HomeWidgetInfo::fromRawValue("daySummary"), HomeWidget::daySummary);
    // A name in the wrong case is unknown, not corrected; a stored list with "Music" therefore
    // loses that entry.
    EXPECT_EQ(HomeWidgetInfo::fromRawValue("Music"), std::nullopt);
    EXPECT_EQ(HomeWidgetInfo::fromRawValue("day_summary"), std::nullopt);
    EXPECT_EQ(HomeWidgetInfo::minSpan(HomeWidget::stack), (CardSpan{2, 1}));
    EXPECT_EQ(HomeWidgetInfo::minSpan(HomeWidget::weather), (CardSpan{1, 1}));
    EXPECT_EQ(HomeWidgetInfo::title(HomeWidget::notes), "Nota rápida");
}

TEST(NowCard, rawNames)
{
    for (const auto card : NowCards::allCases) EXPECT_EQ(NowCards::fromRawValue(NowCards::rawValue(card)), card);
    EXPECT_EQ(NowCards::fromRawValue("approval"), NowCard::approval);
    EXPECT_EQ(NowCards::fromRawValue("Approval"), std::nullopt);
}
