#include "SkerrowKit/Features/Usage/UsageCard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;

namespace {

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
    RateLimits limits;
    limits.fiveHour = RateLimits::Window{12, std::nullopt};
    limits.sevenDay = RateLimits::Window{42, Date{1'800'000'000}};
    const UsageGlance claude = UsageCard::glance(limits);
    EXPECT_EQ(claude.fiveHour, 12);
    EXPECT_EQ(claude.week, 42);

    const std::vector<UsageCard::Row> both = {{"Claude", {"semana", 42}}, {"Codex", {"sessão", 7}}};
    EXPECT_EQ(UsageCard::rows({{"Claude", claude}, {"Codex", glance(7, std::nullopt)}}), both);
    const std::vector<UsageCard::Row> codex = {{"Codex", {"sessão", 7}}};
    EXPECT_EQ(UsageCard::rows({{"Claude", std::nullopt}, {"Codex", glance(7, std::nullopt)}}), codex);
    EXPECT_TRUE(UsageCard::rows({{"Claude", UsageGlance{}}, {"Codex", std::nullopt}}).empty());
}

TEST(UsageCard, barAndArrangement)
{
    const struct {
        double value, width;
    } bars[] = {{0, 4}, {-3, 4}, {1, 4}, {50, 100}, {100, 200}, {130, 200}};
    for (const auto& b : bars) EXPECT_DOUBLE_EQ(UsageCard::barWidth(b.value, 200), b.width) << b.value;
    EXPECT_DOUBLE_EQ(UsageCard::barWidth(std::nan(""), 200), 4);

    EXPECT_TRUE(UsageCard::sideBySide(400, 120));
    EXPECT_FALSE(UsageCard::sideBySide(360, 120));
    EXPECT_FALSE(UsageCard::sideBySide(300, 120));
}
