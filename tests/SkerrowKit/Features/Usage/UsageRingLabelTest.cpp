/*
 * Checks how one usage percentage becomes the figures and the spoken text of a ring. A missing or
 * non-finite value gives no figure at all, and the label then uses the fallback words passed to
 * it.
 */
#include "SkerrowKit/Features/Usage/UsageRingLabel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace skerrow;

TEST(UsageRingLabel, figuresOfARing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding comes before the comparison with 100: 100.4 gives 100 and is not over, 100.5 gives
    // 101 and is. `percent` stops at 100, `shown` at 999.
    const struct {
        std::optional<double> used;
        std::optional<long> percent, shown;
        bool over;
    } rows[] = {
        {std::nullopt, std::nullopt, std::nullopt, false},
        {nan, std::nullopt, std::nullopt, false},
        {inf, std::nullopt, std::nullopt, false},
        {-3, 0, 0, false},
        {42.4, 42, 42, false},
        {100.4, 100, 100, false},
        {100.5, 100, 101, true},
        {1500, 100, 999, true},
    };
    for (const auto& r : rows) {
        const double shownValue = r.used.value_or(-1);
        EXPECT_EQ(UsageRingLabel::percent(r.used), r.percent) << shownValue;
        EXPECT_EQ(UsageRingLabel::shownPercent(r.used), r.shown) << shownValue;
        EXPECT_EQ(UsageRingLabel::isOver(r.used), r.over) << shownValue;
    }
}

TEST(UsageRingLabel, spokenLabel)
{
    EXPECT_EQ(UsageRingLabel::text("Sessão", 42.4, std::nullopt, "sem dados"), "Sessão, 42%");
    EXPECT_EQ(UsageRingLabel::text("Semana", std::nullopt, "renova em 2 h 5 min", "sem dados"),
              "Semana, sem dados, renova em 2 h 5 min");
    EXPECT_EQ(UsageRingLabel::text("Sessão", std::nullopt, std::nullopt, ""), "Sessão");
}
