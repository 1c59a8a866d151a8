#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"

#include <gtest/gtest.h>

#include <limits>

using namespace skerrow;
using namespace skerrow::UsageGlanceLook;
using W = Window;

TEST(UsageGlanceLook, theWindowsShown)
{
    const std::vector<Entry> both = {{W::fiveHour, 42}, {W::week, 80}};
    const std::vector<Entry> weekOnly = {{W::week, 30}};
    struct Row {
        std::vector<Entry> entries;
        UsageGlanceWindows windows;
        std::vector<Entry> shown;
    };
    const Row rows[] = {
        {both, UsageGlanceWindows::ambas, both},
        {both, UsageGlanceWindows::cincoHoras, {{W::fiveHour, 42}}},
        {both, UsageGlanceWindows::semana, {{W::week, 80}}},
        {both, UsageGlanceWindows::auto_, {{W::week, 80}}},
        {{{W::fiveHour, 50}, {W::week, 50}}, UsageGlanceWindows::auto_, {{W::fiveHour, 50}}},
        {weekOnly, UsageGlanceWindows::cincoHoras, weekOnly},
        {{}, UsageGlanceWindows::auto_, {}},
        {{}, UsageGlanceWindows::semana, {}},
    };
    for (const auto& row : rows) EXPECT_EQ(visible(row.entries, row.windows), row.shown);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(entries({42, 80}), both);
    EXPECT_EQ(entries({nan, 30}), weekOnly) << "a value that is not a number is no window";
    EXPECT_EQ(entries({std::nullopt, std::nullopt}), std::vector<Entry>{});
}

TEST(UsageGlanceLook, shownValueFractionTextAndTone)
{
    struct Row {
        double used;
        UsageGlanceDisplay display;
        double shownValue, fill;
        long text;
    };
    const Row rows[] = {
        {0, UsageGlanceDisplay::usado, 0, 0, 0},
        {130, UsageGlanceDisplay::usado, 130, 1, 130},
        {130, UsageGlanceDisplay::restante, 0, 0, 0},
        {30, UsageGlanceDisplay::restante, 70, 0.7, 70},
        {42.5, UsageGlanceDisplay::usado, 42.5, 0.425, 43},
        {-5, UsageGlanceDisplay::usado, -5, 0, -5},
    };
    for (const auto& row : rows) {
        const double value = shown(row.used, row.display);
        EXPECT_DOUBLE_EQ(value, row.shownValue) << row.used;
        EXPECT_DOUBLE_EQ(fraction(value), row.fill) << row.used;
        EXPECT_EQ(rounded(value), row.text) << row.used;
    }
    EXPECT_EQ(tone(80, UsageGlanceColor::faixa), ActivityTone::danger);
    EXPECT_EQ(tone(79.9, UsageGlanceColor::faixa), ActivityTone::warning);
    EXPECT_EQ(tone(50, UsageGlanceColor::ritmo), ActivityTone::warning);
    EXPECT_EQ(tone(49, UsageGlanceColor::faixa), ActivityTone::success);
    EXPECT_EQ(tone(99, UsageGlanceColor::neutra), ActivityTone::neutral);
    EXPECT_EQ(highest({{W::fiveHour, 42}, {W::week, 80}}), (Entry{W::week, 80}));
    EXPECT_EQ(highest({}), std::nullopt);
}
