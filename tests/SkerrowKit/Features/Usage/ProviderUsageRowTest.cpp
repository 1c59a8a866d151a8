/*
 * Checks how two usage summaries become display rows, and how a row is labelled. Claude has a row
 * even with no data, while Codex appears only with a finite figure. Each row shows the five-hour
 * share, or the week's when the first is absent or not finite.
 */
#include "SkerrowKit/Features/Usage/ProviderUsageRow.h"

#include <gtest/gtest.h>

#include <limits>

using namespace skerrow;
using Provider = ProviderUsageRow::Provider;

namespace {

// Returns an optional so that the tables can mix it with nullopt, which means no summary at all.
std::optional<UsageGlance> glance(std::optional<double> fiveHour, std::optional<double> week)
{
    UsageGlance out;
    out.fiveHour = fiveHour;
    out.week = week;
    return out;
}

}  // namespace

TEST(ProviderUsageRow, rowsFromTheTwoGlances)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using Rows = std::vector<ProviderUsageRow>;
    // NaN counts as missing, so glance(nan, 30) shows 30. Out-of-range figures are limited to 0
    // and 999 without falling back to the week: -5 gives 0, not 5.
    const struct {
        const char* name;
        std::optional<UsageGlance> claude, codex;
        Rows rows;
    } cases[] = {
        {"nothing keeps the Claude line", std::nullopt, std::nullopt, Rows{{Provider::claude, std::nullopt}}},
        {"the week when five hours is not a number", glance(nan, 30), std::nullopt, Rows{{Provider::claude, 30}}},
        {"capped at 999", glance(1200, 5), std::nullopt, Rows{{Provider::claude, 999}}},
        {"negative is 0", glance(-5, 5), std::nullopt, Rows{{Provider::claude, 0}}},
        {"Codex without a finite figure has no line", glance(10, 5), glance(nan, std::nullopt),
         Rows{{Provider::claude, 10}}},
        {"Codex with a figure", std::nullopt, glance(std::nullopt, 61.5),
         Rows{{Provider::claude, std::nullopt}, {Provider::codex, 61.5}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ProviderUsageRow::rows(c.claude, c.codex), c.rows) << c.name;
}

TEST(ProviderUsageRow, labelsAndNames)
{
    const struct {
        std::optional<double> percent;
        // The two labels differ only without a figure: a dash against words.
        const char *percentLabel, *valueLabel;
    } labels[] = {{std::nullopt, "—", "sem dados"}, {42.4, "42%", "42%"}, {42.5, "43%", "43%"}, {999, "999%", "999%"}};
    for (const auto& l : labels) {
        const ProviderUsageRow row{Provider::codex, l.percent};
        EXPECT_EQ(row.percentLabel(), l.percentLabel);
        EXPECT_EQ(row.valueLabel(), l.valueLabel);
    }
    EXPECT_EQ((ProviderUsageRow{Provider::gemini, {}}).name(), "Gemini");
    EXPECT_EQ((ProviderUsageRow{Provider::codex, {}}).id(), "codex");
    EXPECT_EQ(ProviderUsageRow::providerNamed("claude"), Provider::claude);
    // Lookup by name is case-sensitive and matches the id, not the display name.
    EXPECT_EQ(ProviderUsageRow::providerNamed("Claude"), std::nullopt);
}
