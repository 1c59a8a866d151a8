/*
 * Checks how a usage card condenses one or two glances into rows, how full its bar is and when it
 * lays things out side by side. Each provider's glance becomes one summary, the week if usable and
 * else the session, and providers with no summary drop out of the rows.
 */
#include "SkerrowKit/Features/Usage/UsageCard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;

namespace {

// Only the week's renewal can be given, since it decides whether a week of 0 counts as a real
// figure.
UsageGlance glance(std::optional<double> fiveHour, std::optional<double> week, std::optional<Date> weekRenews = {})
{
    UsageGlance glance;
    glance.fiveHour = fiveHour;
    glance.week = week;
    glance.weekResetsAt = weekRenews;
    return glance;
}

}  // namespace

TEST(UsageCard, summaryPrefersTheWeek)
{
    const Date renews{1'800'000'000};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The week wins even when lower or 0, provided 0 comes with a renewal: 30 and 0 give the
    // session at 30, or the week at 0 once renewal is known. Negative figures become 0, but those
    // over 100 are kept.
    const struct {
        const char* name;
        UsageGlance glance;
        std::optional<UsageCard::Summary> summary;
    } cases[] = {
        {"both windows", glance(30, 42), UsageCard::Summary{"semana", 42}},
        {"only five hours", glance(30, std::nullopt), UsageCard::Summary{"sessão", 30}},
        {"a week of 0 without renewal is not usable", glance(30, 0), UsageCard::Summary{"sessão", 30}},
        {"a week of 0 with renewal is", glance(30, 0, renews), UsageCard::Summary{"semana", 0}},
        {"negative counts as 0", glance(std::nullopt, -5), UsageCard::Summary{"semana", 0}},
        {"not a number", glance(nan, nan), std::nullopt},
        {"over 100 stays", glance(130, std::nullopt), UsageCard::Summary{"sessão", 130}},
        {"nothing", glance(std::nullopt, std::nullopt), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(UsageCard::summary(c.glance), c.summary) << c.name;
}

TEST(UsageCard, rowsFromTheProvidersInOrder)
{
    const auto rows = [](const std::optional<UsageGlance>& claude, const std::optional<UsageGlance>& codex) {
        return UsageCard::rows(UsageCard::providers(claude, codex));
    };
    // Claude comes first although its row and the Codex one show different windows.
    const std::vector<UsageCard::Row> both = {{"Claude", {"semana", 42}}, {"Codex", {"sessão", 7}}};
    EXPECT_EQ(rows(glance(12, 42), glance(7, std::nullopt)), both);
    const std::vector<UsageCard::Row> codex = {{"Codex", {"sessão", 7}}};
    EXPECT_EQ(rows(std::nullopt, glance(7, std::nullopt)), codex);
    // A provider whose glance has nothing usable gives no row.
    EXPECT_TRUE(rows(UsageGlance{}, std::nullopt).empty());
    EXPECT_TRUE(rows(std::nullopt, std::nullopt).empty());
}

TEST(UsageCard, barAndArrangement)
{
    // The fill is the value over 100 held between 0 and 1, so 130 still gives a full bar and a
    // value that is not a number an empty one.
    const struct {
        double value, fill;
    } bars[] = {{0, 0}, {-3, 0}, {1, 0.01}, {50, 0.5}, {100, 1}, {130, 1}, {std::nan(""), 0}};
    for (const auto& b : bars) EXPECT_DOUBLE_EQ(UsageCard::fill(b.value), b.fill) << b.value;

    EXPECT_TRUE(UsageCard::sideBySide(400, 120));
    // 360 is exactly three times 120 and is still refused.
    EXPECT_FALSE(UsageCard::sideBySide(360, 120));
    EXPECT_FALSE(UsageCard::sideBySide(300, 120));
}
