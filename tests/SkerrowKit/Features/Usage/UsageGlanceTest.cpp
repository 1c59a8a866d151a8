/*
 * Checks how one glance is built from the usage data of Claude or Codex and how the provider to
 * show is chosen. Claude's figures come from the plan's windows, or from the status line when the
 * plan has neither of the two wanted windows; Codex's come from window titles, then ids. The pick
 * builds the candidates, honours a fixed source, and otherwise compares the providers by the
 * metric of the windows drawn.
 */
#include "SkerrowKit/Features/Usage/UsageGlance.h"

#include <gtest/gtest.h>

#include <limits>

using namespace skerrow;

namespace {

const Date renews{1'800'000'000};

PlanUsage plan(std::vector<PlanUsage::Window> windows) { return PlanUsage{std::move(windows)}; }

// Gives a reset to the five hours alone, so a glance taken from the status line can be told from
// one taken from a plan.
RateLimits statusLine(double fiveHour, double sevenDay)
{
    RateLimits limits;
    limits.fiveHour = RateLimits::Window{fiveHour, renews};
    limits.sevenDay = RateLimits::Window{sevenDay, std::nullopt};
    return limits;
}

UsageGlance glance(std::optional<double> fiveHour, std::optional<double> week,
                   UsageGlance::Source source = UsageGlance::Source::claude)
{
    UsageGlance out;
    out.fiveHour = fiveHour;
    out.week = week;
    out.source = source;
    return out;
}

}  // namespace

TEST(UsageGlance, claudeTakesThePlanWindowsElseTheStatusLine)
{
    const PlanUsage weekOnly = plan({{"seven_day", "Semanal", 30, renews}});
    // A window whose id is only close to "seven_day" is not taken as the week.
    const PlanUsage otherOnly = plan({{"seven_day_opus", "Opus semanal", 50, std::nullopt}});
    const PlanUsage both = plan({{"five_hour", "Sessão", 42, renews}, {"seven_day", "Semanal", 17, std::nullopt}});

    // The five hours stay empty although the status line has 85: one usable plan window is enough
    // to rule out the line, and the sources are never mixed.
    UsageGlance fromWeek = glance(std::nullopt, 30);
    fromWeek.weekResetsAt = renews;
    EXPECT_EQ(UsageGlance::claude(weekOnly, statusLine(85, 10)), fromWeek) << "the status line is not consulted";

    UsageGlance fromLine = glance(85, 10);
    fromLine.fiveHourResetsAt = renews;
    EXPECT_EQ(UsageGlance::claude(otherOnly, statusLine(85, 10)), fromLine);
    EXPECT_EQ(UsageGlance::claude(std::nullopt, statusLine(85, 10)), fromLine);

    UsageGlance fromPlan = glance(42, 17);
    fromPlan.fiveHourResetsAt = renews;
    EXPECT_EQ(UsageGlance::claude(both, std::nullopt), fromPlan);

    EXPECT_EQ(UsageGlance::claude(std::nullopt, std::nullopt), std::nullopt);
    // An empty status line counts as no data, so the result is no glance and not one with two
    // empty windows.
    EXPECT_EQ(UsageGlance::claude(otherOnly, RateLimits{}), std::nullopt);
}

TEST(UsageGlance, codexByTitleThenById)
{
    // The first window has the id for the five hours but a title of neither kind. The titles of
    // the other two match, so its 90 must not displace the 20.
    const std::vector<PlanUsage::Window> titled = {
        {"codex.primary", "Codex 3 dias", 90, std::nullopt},
        {"a", "Codex 5 h", 20, renews},
        {"b", "Codex semanal", 40, std::nullopt},
    };
    UsageGlance byTitle = glance(20, 40, UsageGlance::Source::codex);
    byTitle.fiveHourResetsAt = renews;
    EXPECT_EQ(UsageGlance::codex(titled), byTitle);

    // Neither title is recognised, so the ids decide: primary gives the five hours and secondary
    // the week. The list has them in reverse, which shows that position plays no part.
    const std::vector<PlanUsage::Window> byId = {{"codex.secondary", "Codex 3 dias", 12, std::nullopt},
                                                 {"codex.primary", "Codex 2 h", 7, std::nullopt}};
    EXPECT_EQ(UsageGlance::codex(byId), glance(7, 12, UsageGlance::Source::codex));
    EXPECT_EQ(UsageGlance::codex({{"x", "Codex 3 dias", 12, std::nullopt}}), std::nullopt);
    EXPECT_EQ(UsageGlance::codex({}), std::nullopt);
}

TEST(UsageGlance, pickBySourceAndTheWindowsDrawn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both windows lack a reset, as the pick is judged here on figures alone.
    const auto claudePlan = [](double fiveHour, double week) {
        return plan({{"five_hour", "Sessão", fiveHour, std::nullopt}, {"seven_day", "Semanal", week, std::nullopt}});
    };
    const auto codex = [](std::optional<double> fiveHour, double week) {
        std::vector<PlanUsage::Window> windows = {{"w", "Codex semanal", week, std::nullopt}};
        if (fiveHour) windows.push_back({"s", "Codex 5 h", *fiveHour, std::nullopt});
        return windows;
    };
    using S = UsageGlanceSource;
    using W = UsageGlanceWindows;
    using P = UsageGlance::Source;
    // Codex must be strictly worse to win: 60 against 60 keeps Claude and 61 takes over. Only the
    // windows drawn count, so with semana Claude's 90 is ignored and 20 beats 10. With cincoHoras
    // Codex has no five-hour figure, its week of 20 stands in and loses to 90. A fixed source is
    // never swapped for the other, even when it has no windows.
    const struct {
        const char* name;
        PlanUsage plan;
        std::vector<PlanUsage::Window> codex;
        S source;
        W windows;
        std::optional<P> picked;
    } cases[] = {
        {"equal worst keeps Claude", claudePlan(60, 10), codex(10, 60), S::auto_, W::ambas, P::claude},
        {"Codex strictly greater", claudePlan(60, 10), codex(10, 61), S::auto_, W::ambas, P::codex},
        {"only the weeks compared", claudePlan(90, 10), codex(std::nullopt, 20), S::auto_, W::semana, P::codex},
        {"five hours compared", claudePlan(90, 10), codex(std::nullopt, 20), S::auto_, W::cincoHoras, P::claude},
        {"not a number keeps Claude", claudePlan(nan, nan), codex(10, 61), S::auto_, W::ambas, P::claude},
        {"claude ignores Codex", claudePlan(1, 1), codex(10, 99), S::claude, W::ambas, P::claude},
        {"codex ignores the plan", claudePlan(99, 99), codex(10, 1), S::codex, W::ambas, P::codex},
        {"codex without windows", claudePlan(99, 99), {}, S::codex, W::ambas, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto picked = UsageGlance::pick(c.plan, std::nullopt, c.codex, c.source, c.windows);
        // Reduces the glance to its provider, so a case fails on the choice and not on the
        // figures.
        EXPECT_EQ(picked ? std::optional(picked->source) : std::nullopt, c.picked) << c.name;
    }
    EXPECT_EQ(UsageGlance::pick(std::nullopt, std::nullopt, {}, S::auto_, W::ambas), std::nullopt);
}

TEST(UsageGlance, worstAndMetric)
{
    EXPECT_EQ(glance(30, std::nullopt).worst(), 30);
    // The missing five hours count as 0, which is above -4.
    EXPECT_EQ(glance(std::nullopt, -4).worst(), 0) << "absent counts as 0";
    // auto_ takes the higher of the two windows, the same one that is drawn for that setting.
    EXPECT_EQ(glance(30, 50).metric(UsageGlanceWindows::auto_), 50);
    EXPECT_EQ(glance(30, 50).metric(UsageGlanceWindows::cincoHoras), 30);
    EXPECT_EQ(glance(std::nullopt, 50).metric(UsageGlanceWindows::cincoHoras), 50) << "the week stands in";
    EXPECT_EQ(glance(std::nullopt, std::nullopt).metric(UsageGlanceWindows::semana), 0);
}

TEST(UsageGlance, enabledUnlessStoredFalse)
{
    // A preference nobody has stored leaves the glance on; only an explicit false turns it off.
    EXPECT_TRUE(UsageGlance::isEnabled(std::nullopt));
    EXPECT_TRUE(UsageGlance::isEnabled(true));
    EXPECT_FALSE(UsageGlance::isEnabled(false));
}
