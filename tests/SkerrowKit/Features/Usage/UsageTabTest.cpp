// The Usage tab's rules: what the main area, the empty state and the footer show, the plan's status in words, the
// plan rows, the rings and the local cards.
#include "SkerrowKit/Features/Usage/UsageTab.h"
#include "SkerrowKit/Features/Usage/LocalUsageCard.h"
#include "SkerrowKit/Features/Usage/PlanRow.h"
#include "SkerrowKit/Features/Usage/ProviderUsageRow.h"
#include "SkerrowKit/Features/Usage/UsageRing.h"

#include <gtest/gtest.h>

#include <limits>

using namespace skerrow;
using Kind = PlanUsageStatus::Kind;
using UsageTab::Area;
using UsageTab::EmptyAction;
using UsageTab::Footer;

namespace {

// A fixed instant for the calls that need the time, so ages and countdowns are the same on each
// run.
const Date now{1800000000};

// Sets the kind alone; tests that need a message or an end time build the status themselves.
PlanUsageStatus status(Kind kind) { return {.kind = kind}; }

}  // namespace

TEST(UsageTab, planActiveFollowsTheScreenshotOverrideThenThePreferenceAndTheSuspension)
{
    // The arguments are the override, the preference and the suspension. Without an override the
    // preference must be on and the suspension off.
    EXPECT_FALSE(UsageTab::planActive(std::nullopt, false, false));
    EXPECT_TRUE(UsageTab::planActive(std::nullopt, true, false));
    // Suspension hides the figures the service still holds.
    EXPECT_FALSE(UsageTab::planActive(std::nullopt, true, true));
    // An override decides alone, in both directions: true beats a preference that is off and a
    // suspension, false beats a preference that is on.
    EXPECT_TRUE(UsageTab::planActive(true, false, true));
    EXPECT_FALSE(UsageTab::planActive(false, true, false));
}

TEST(UsageTab, localIsBlankCountsAScanNotYetFinishedAsScanning)
{
    // The third argument tells whether a scan has finished. Until then a missing summary is not
    // blank, even when no scan is running, so the tab does not claim to be empty too early.
    EXPECT_FALSE(UsageTab::localIsBlank(std::nullopt, false, false));
    EXPECT_FALSE(UsageTab::localIsBlank(std::nullopt, true, true));
    EXPECT_TRUE(UsageTab::localIsBlank(std::nullopt, false, true));
    UsageSummary idle;
    // A summary with nothing counted is as blank as no summary; tokens in the week alone change
    // that.
    EXPECT_TRUE(UsageTab::localIsBlank(idle, false, true));
    UsageSummary week;
    week.weekTokens = 3200;
    EXPECT_FALSE(UsageTab::localIsBlank(week, false, true));
}

TEST(UsageTab, whatTheMainAreaTheEmptyStateAndTheFooterShowBySource)
{
    // The three answers are worked out separately from the same sources. The action is therefore
    // defined even where the empty state is not shown: "transcripts only" still gives showPlan. An
    // expired login keeps the local figures in the main area and is reported by the footer. Fields
    // a row leaves out keep their defaults.
    const struct {
        const char* name;
        UsageTab::Sources sources;
        Area area;
        EmptyAction action;
        Footer footer;
    } rows[] = {
        // Plan usage off, nothing at all: the empty state offers the plan, and there is no footer.
        {"nothing",
         {.planActive = false, .status = status(Kind::off), .localBlank = true},
         Area::empty,
         EmptyAction::showPlan,
         Footer::none},
        // A status-line report: rings, and the footer still names the local estimate.
        {"status line",
         {.planActive = false, .status = status(Kind::off), .hasClaudeGlance = true, .localBlank = true},
         Area::rings,
         EmptyAction::showPlan,
         Footer::local},
        {"transcripts only",
         {.planActive = false, .status = status(Kind::off), .localBlank = false},
         Area::local,
         EmptyAction::showPlan,
         Footer::local},
        {"loading",
         {.planActive = true, .status = status(Kind::loading), .localBlank = true},
         Area::loading,
         EmptyAction::none,
         Footer::plan},
        {"no login",
         {.planActive = true, .status = status(Kind::noCredentials), .localBlank = true},
         Area::empty,
         EmptyAction::openTerminal,
         Footer::plan},
        {"expired",
         {.planActive = true, .status = status(Kind::expired), .localBlank = false},
         Area::local,
         EmptyAction::none,
         Footer::expired},
        {"plan figures",
         {.planActive = true, .status = status(Kind::ok), .hasClaudeGlance = true},
         Area::rings,
         EmptyAction::none,
         Footer::plan},
        // Loading only counts while the plan is active.
        {"loading while off",
         {.planActive = false, .status = status(Kind::loading), .localBlank = true},
         Area::empty,
         EmptyAction::showPlan,
         Footer::none},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(UsageTab::area(r.sources), r.area) << r.name;
        EXPECT_EQ(UsageTab::emptyAction(r.sources), r.action) << r.name;
        EXPECT_EQ(UsageTab::footer(r.sources), r.footer) << r.name;
        // emptyShown must agree with area in every row, since both answer whether the empty state
        // is on screen.
        EXPECT_EQ(UsageTab::emptyShown(r.sources), r.area == Area::empty) << r.name;
    }
}

TEST(UsageTab, extraWindowsLeaveTheRingsWindowsOutAndNeedAnActivePlan)
{
    // five_hour and seven_day belong to the rings, so they are left out by id; the remaining
    // windows keep their order.
    const PlanUsage plan{{{"five_hour", "Sessão", 42, std::nullopt},
                          {"seven_day", "Semanal", 10, std::nullopt},
                          {"seven_day_opus", "Opus semanal", 30, std::nullopt},
                          {"model:x", "X semanal", 5, std::nullopt}}};
    const auto extra = UsageTab::extraWindows(true, plan);
    // Stops the test before the indexing below if the size is wrong.
    ASSERT_EQ(extra.size(), 2u);
    EXPECT_EQ(extra[0].id, "seven_day_opus");
    EXPECT_EQ(extra[1].id, "model:x");
    EXPECT_TRUE(UsageTab::extraWindows(false, plan).empty());
    EXPECT_TRUE(UsageTab::extraWindows(true, std::nullopt).empty());
    // A plan that holds just the two ring windows leaves nothing extra.
    EXPECT_TRUE(UsageTab::extraWindows(true, PlanUsage{{plan.windows[0], plan.windows[1]}}).empty());
}

TEST(UsageTab, ageCountsWholeMinutesAndHandsOverFromAnHour)
{
    // The third argument is the text used from an hour on; below that it is ignored, as "x" shows.
    EXPECT_EQ(UsageTab::age(now - 30, now, "x"), "agora");
    // A time ahead reads as now, never as a negative age.
    EXPECT_EQ(UsageTab::age(now + 600, now, "x"), "agora");
    EXPECT_EQ(UsageTab::age(now - 60, now, "x"), "há 1 min");
    // Minutes are cut, not rounded: 3599 seconds is still 59 minutes. One second more and the
    // passed text takes over.
    EXPECT_EQ(UsageTab::age(now - 59 * 60 - 59, now, "x"), "há 59 min");
    EXPECT_EQ(UsageTab::age(now - 3600, now, "1 h"), "há 1 h");
}

TEST(UsageTab, statusTextWordsEveryState)
{
    EXPECT_EQ(UsageTab::statusText(status(Kind::off), "", "A cada 5 min", now), "");
    EXPECT_EQ(UsageTab::statusText(status(Kind::loading), "", "A cada 5 min", now), "Buscando…");
    // The age comes in ready-made, and the interval's title is reused with its first letter in
    // lower case.
    EXPECT_EQ(UsageTab::statusText(status(Kind::ok), "agora", "A cada 5 min", now), "Atualizado agora · a cada 5 min");
    EXPECT_EQ(UsageTab::statusText(status(Kind::ok), "", "Só quando eu pedir", now),
              "Atualizado  · só quando eu pedir");
    // A failure shows its own message unchanged.
    EXPECT_EQ(UsageTab::statusText({.kind = Kind::failed, .message = "HTTP 500"}, "", "", now), "HTTP 500");
    // The wait is counted from `now`: 125 minutes become 2 h 5 min.
    EXPECT_EQ(UsageTab::statusText({.kind = Kind::rateLimited, .until = now + 125 * 60}, "", "", now),
              "Muitas consultas; tento de novo em 2 h 5 min");
    // A block already over reads as zero minutes, never a negative count.
    EXPECT_EQ(UsageTab::statusText({.kind = Kind::rateLimited, .until = now - 600}, "", "", now),
              "Muitas consultas; tento de novo em 0 min");
    EXPECT_EQ(UsageTab::statusText(status(Kind::noCredentials), "", "", now),
              "Faça login no Claude Code (terminal) para ver a %");
    EXPECT_EQ(UsageTab::statusText(status(Kind::expired), "", "", now),
              "Login do Claude Code vencido: rode o claude no terminal para renovar");
    EXPECT_EQ(UsageTab::statusText(status(Kind::missingScope), "", "", now),
              "Este login do Claude Code não dá acesso ao uso");
    // Quiet covers the states in which nothing needs the user's attention; a rate limit, a failure
    // or a login problem is not quiet.
    for (const Kind kind : {Kind::off, Kind::loading, Kind::ok}) EXPECT_TRUE(UsageTab::statusIsQuiet(status(kind)));
    for (const Kind kind : {Kind::rateLimited, Kind::failed, Kind::noCredentials, Kind::expired, Kind::missingScope}) {
        EXPECT_FALSE(UsageTab::statusIsQuiet(status(kind)));
    }
}

TEST(PlanRow, headingLimitBarAndRenewal)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The heading shows the rounded number, but the colour follows the exact one: 69.99 reads 70%
    // and keeps the accent, while 70 itself turns to warning and 90 to danger. At 99.5 the limit
    // already counts as reached, yet the fill changes to text2 only at 100. The fraction is held
    // between 0 and 1 although the heading still says 150% or -4%, and NaN is treated as 0.
    const struct {
        double used;
        const char* heading;
        bool limit;
        double fraction;
        PlanRow::Fill fill;
    } rows[] = {
        {99.5, "Opus semanal 100% usado", true, 0.995, PlanRow::Fill::danger},
        {69.99, "Opus semanal 70% usado", false, 0.6999, PlanRow::Fill::accent},
        {70, "Opus semanal 70% usado", false, 0.70, PlanRow::Fill::warning},
        {90, "Opus semanal 90% usado", false, 0.90, PlanRow::Fill::danger},
        {100, "Opus semanal 100% usado", true, 1.0, PlanRow::Fill::text2},
        {150, "Opus semanal 150% usado", true, 1.0, PlanRow::Fill::text2},
        {-4, "Opus semanal -4% usado", false, 0.0, PlanRow::Fill::accent},
        {nan, "Opus semanal 0% usado", false, 0.0, PlanRow::Fill::accent},
    };
    for (const auto& r : rows) {
        const PlanRow row = PlanRow::make({"seven_day_opus", "Opus semanal", r.used, std::nullopt}, now);
        EXPECT_EQ(row.heading, r.heading) << r.used;
        EXPECT_EQ(row.limitReached, r.limit) << r.used;
        // The fraction comes from floating-point arithmetic, so it is compared with a small
        // tolerance.
        EXPECT_DOUBLE_EQ(row.fraction, r.fraction) << r.used;
        EXPECT_EQ(row.fill, r.fill) << r.used;
        EXPECT_EQ(row.renewal, std::nullopt);
    }
    // From a day on, the duration is given in days and hours.
    EXPECT_EQ(PlanRow::make({"x", "X", 1, now + 2 * 86400 + 4 * 3600}, now).renewal, "renova em 2 d 4 h");
    // A renewal already past reads as zero minutes.
    EXPECT_EQ(PlanRow::make({"x", "X", 1, now - 3600}, now).renewal, "renova em 0 min");
}

TEST(UsageRing, figuresArcBadgeRenewalAndLabel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The figure, the arc and the badge have separate limits: 1500 shows 999 with a full arc, and
    // the badge appears once the rounded value passes 100. NaN means no data here and leaves the
    // arc unset, unlike in a plan row, where it counts as 0.
    const struct {
        std::optional<double> used;
        const char* figure;
        std::optional<double> fill;
        bool over;
    } rows[] = {
        {std::nullopt, "—", std::nullopt, false},
        {nan, "—", std::nullopt, false},
        {std::numeric_limits<double>::infinity(), "—", std::nullopt, false},
        {85, "85", 0.85, false},
        {100.4, "100", 1.0, false},
        {100.5, "101", 1.0, true},
        {1500, "999", 1.0, true},
        {-3, "0", 0.0, false},
    };
    for (const auto& r : rows) {
        const UsageRing ring = UsageRing::make("Sessão", r.used, std::nullopt, now);
        EXPECT_EQ(ring.figure, r.figure) << r.figure;
        EXPECT_EQ(ring.fill, r.fill) << r.figure;
        EXPECT_EQ(ring.over, r.over) << r.figure;
        EXPECT_EQ(ring.renewal, std::nullopt);
    }
    // A missing percentage does not suppress the renewal: the label says there is no data and
    // still gives the 3000 seconds as 50 min.
    EXPECT_EQ(UsageRing::make("Sessão", std::nullopt, now + 3000, now).label, "Sessão, sem dados, renova em 50 min");
    EXPECT_EQ(UsageRing::make("Sessão", 42.4, std::nullopt, now).label, "Sessão, 42%");
    // A reset time in the past is zero minutes, never a negative duration.
    EXPECT_EQ(UsageRing::make("Sessão", 85, now - 7200, now).renewal, "renova em 0 min");

    // The five-hour ring comes first and the week second, each with its own reset time. 7500
    // seconds read as 2 h 5 min, and the week, having no reset time, gets a label without a
    // renewal.
    const UsageGlance glance{.fiveHour = 85, .week = 10, .fiveHourResetsAt = now + 7500, .weekResetsAt = std::nullopt};
    const auto rings = UsageRing::rings(glance, now);
    EXPECT_EQ(rings[0].title, "Sessão");
    EXPECT_EQ(rings[0].figure, "85");
    EXPECT_EQ(rings[0].label, "Sessão, 85%, renova em 2 h 5 min");
    EXPECT_EQ(rings[1].title, "Semana");
    EXPECT_EQ(rings[1].figure, "10");
    EXPECT_EQ(rings[1].label, "Semana, 10%");
}

TEST(LocalUsageCard, bodiesByScanAndSummary)
{
    using Body = LocalUsageCard::Body;
    // Before the first scan has finished, both cards show the progress, scanning or not.
    for (const bool scanning : {false, true}) {
        // The third argument says whether a first scan has finished; while it is false, the
        // scanning flag makes no difference.
        const auto cards = LocalUsageCard::cards(std::nullopt, scanning, false, now);
        EXPECT_EQ(cards[0].body, Body::loading);
        EXPECT_EQ(cards[1].body, Body::loading);
    }
    // A finished scan without a summary means no data, which is a different body and text from a
    // summary that shows no use.
    const auto none = LocalUsageCard::cards(std::nullopt, false, true, now);
    EXPECT_EQ(none[0].body, Body::noData);
    EXPECT_EQ(none[0].text, "Sem dados de uso ainda");
    EXPECT_EQ(none[1].text, "Sem dados de uso ainda");

    UsageSummary summary;
    // Without a block start these 500 tokens are not shown: the session card stays idle. The week
    // needs no start, and its zero output is still written out beside the figure.
    summary.blockTokens = 500;
    summary.weekTokens = 3200;
    summary.weekOutput = 0;
    const auto noBlock = LocalUsageCard::cards(summary, false, true, now);
    EXPECT_EQ(noBlock[0].title, "Sessão de 5 h (aprox.)");
    EXPECT_EQ(noBlock[0].body, Body::idle);
    EXPECT_EQ(noBlock[0].text, "Sem uso nas últimas 5 h");
    EXPECT_EQ(noBlock[0].caption, std::nullopt);
    EXPECT_EQ(noBlock[1].title, "Semana");
    EXPECT_EQ(noBlock[1].body, Body::figure);
    EXPECT_EQ(noBlock[1].figure, "3,2 mil");
    EXPECT_EQ(noBlock[1].output, "0 de saída");
    EXPECT_EQ(noBlock[1].caption, "últimos 7 dias");

    // With a start set, the same 500 tokens become the figure, and the caption counts down to the
    // block's end.
    summary.blockStart = now - 3600;
    summary.blockEnd = now + 4 * 3600 + 5 * 60;
    summary.blockOutput = 1100;
    const auto block = LocalUsageCard::cards(summary, false, true, now);
    EXPECT_EQ(block[0].body, Body::figure);
    EXPECT_EQ(block[0].figure, "500");
    EXPECT_EQ(block[0].output, "1,1 mil de saída");
    EXPECT_EQ(block[0].caption, "reinicia em 4 h 5 min");
    // A stale block keeps its figure and reads its past end as zero minutes.
    summary.blockEnd = now - 60;
    EXPECT_EQ(LocalUsageCard::cards(summary, false, true, now)[0].caption, "reinicia em 0 min");

    // A start alone is not enough either: with zero tokens the session card stays idle.
    UsageSummary zero;
    zero.blockStart = now;
    const auto idle = LocalUsageCard::cards(zero, false, true, now);
    EXPECT_EQ(idle[0].body, Body::idle);
    EXPECT_EQ(idle[1].body, Body::idle);
    EXPECT_EQ(idle[1].text, "Sem uso nos últimos 7 dias");
}

TEST(ProviderUsageRow, limitBarAndSpokenLabel)
{
    // No value gives an empty bar and a label that says so, and never counts as being at the
    // limit.
    const ProviderUsageRow none{ProviderUsageRow::Provider::claude, std::nullopt};
    EXPECT_FALSE(none.atLimit());
    EXPECT_EQ(none.barFraction(), 0);
    EXPECT_EQ(none.accessibilityLabel(), "Claude, sem dados");
    // The limit is tested on the exact value, so 99.5 is not at it although its label rounds to
    // 100%. PlanRow differs: there 99.5 already counts as reached.
    const ProviderUsageRow almost{ProviderUsageRow::Provider::codex, 99.5};
    EXPECT_FALSE(almost.atLimit());
    EXPECT_EQ(almost.valueLabel(), "100%");
    EXPECT_EQ(almost.accessibilityLabel(), "Codex, 100%");
    // The bar stops at 1 however far the value goes past 100.
    const ProviderUsageRow over{ProviderUsageRow::Provider::claude, 999};
    EXPECT_TRUE(over.atLimit());
    EXPECT_EQ(over.barFraction(), 1);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((ProviderUsageRow{ProviderUsageRow::Provider::claude, 0}).barFraction(), 0);
}
