/*
 * Checks the pure functions that turn a glance into what is drawn and spoken. A glance is first
 * split into entries, one for each usable window; the window setting then selects among them, and
 * each value becomes a shown figure, a bar fraction, rounded text and a tone. Renewal texts and
 * the accessibility label complete the path. The current time and the calendar are passed in, so
 * the results do not depend on the machine's clock or zone.
 */
#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace skerrow;
using namespace skerrow::UsageGlanceLook;
using W = Window;

namespace {

Entry e(Window kind, double used, std::optional<Date> resetsAt = std::nullopt) { return Entry{kind, used, resetsAt}; }

// Leaves both resets unset, so the entries built from it compare equal to those made by e without
// a date.
UsageGlance g(std::optional<double> fiveHour, std::optional<double> week)
{
    UsageGlance glance;
    glance.fiveHour = fiveHour;
    glance.week = week;
    return glance;
}

}  // namespace

TEST(UsageGlanceLook, theWindowsShown)
{
    const std::vector<Entry> both = {e(W::fiveHour, 42), e(W::week, 80)};
    const std::vector<Entry> weekOnly = {e(W::week, 30)};
    struct Row {
        std::vector<Entry> entries;
        UsageGlanceWindows windows;
        std::vector<Entry> shown;
    };
    // With auto_ the higher window is shown, 80 over 42, and a tie at 50 goes to the five hours. A
    // setting that asks for an absent window falls back to the one there is, and no entries give
    // none.
    const Row rows[] = {
        {both, UsageGlanceWindows::ambas, both},
        {both, UsageGlanceWindows::cincoHoras, {e(W::fiveHour, 42)}},
        {both, UsageGlanceWindows::semana, {e(W::week, 80)}},
        {both, UsageGlanceWindows::auto_, {e(W::week, 80)}},
        {{e(W::fiveHour, 50), e(W::week, 50)}, UsageGlanceWindows::auto_, {e(W::fiveHour, 50)}},
        {weekOnly, UsageGlanceWindows::cincoHoras, weekOnly},
        {{}, UsageGlanceWindows::auto_, {}},
        {{}, UsageGlanceWindows::semana, {}},
    };
    for (const auto& row : rows) EXPECT_EQ(visible(row.entries, row.windows), row.shown);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(entries(g(42, 80)), both);
    EXPECT_EQ(entries(g(nan, 30)), weekOnly) << "a value that is not a number is no window";
    EXPECT_EQ(entries(g(std::nullopt, std::nullopt)), std::vector<Entry>{});
}

TEST(UsageGlanceLook, shownValueFractionTextAndTone)
{
    struct Row {
        double used;
        UsageGlanceDisplay display;
        double shownValue, fill;
        long text;
    };
    // What remains is 100 less the used figure and stops at 0, so 130 used leaves 0. The used
    // figure is not clamped: 130 keeps its text while only its fraction stops at 1, and -5 keeps
    // its sign with an empty bar. Halves round up, 42.5 to 43.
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
        // Takes the value after the display setting is applied, so a bar showing what remains
        // shrinks as usage grows.
        EXPECT_DOUBLE_EQ(fraction(value), row.fill) << row.used;
        EXPECT_EQ(rounded(value), row.text) << row.used;
    }
    EXPECT_EQ(highest({e(W::fiveHour, 42), e(W::week, 80)}), e(W::week, 80));
    EXPECT_EQ(highest({}), std::nullopt);
}

TEST(UsageGlanceLook, toneByBandAndByPace)
{
    const Date now{1'800'000'000};
    const double hour = 3600;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The band gives danger from 80, warning at 50 and success at 49. Pace weighs the figure
    // against the part of the window already gone: a reset four hours away leaves one of five
    // hours elapsed, 20 %, where 40 used is a warning and 50 a danger. With 60 % elapsed the same
    // 40 is a success. From 80 on it is danger however late in the window.
    const struct {
        const char* name;
        Entry entry;
        UsageGlanceColor color;
        ActivityTone tone;
    } cases[] = {
        {"band 80", e(W::fiveHour, 80), UsageGlanceColor::faixa, ActivityTone::danger},
        {"band 79.9", e(W::fiveHour, 79.9), UsageGlanceColor::faixa, ActivityTone::warning},
        {"band 49", e(W::fiveHour, 49), UsageGlanceColor::faixa, ActivityTone::success},
        {"band not a number", e(W::fiveHour, nan), UsageGlanceColor::faixa, ActivityTone::success},
        {"neutral", e(W::fiveHour, 99), UsageGlanceColor::neutra, ActivityTone::neutral},
        {"pace 40 % with 20 % elapsed", e(W::fiveHour, 40, now + 4 * hour), UsageGlanceColor::ritmo,
         ActivityTone::warning},
        {"pace 40 % with 60 % elapsed", e(W::fiveHour, 40, now + 2 * hour), UsageGlanceColor::ritmo,
         ActivityTone::success},
        {"pace 50 % with 20 % elapsed", e(W::fiveHour, 50, now + 4 * hour), UsageGlanceColor::ritmo,
         ActivityTone::danger},
        {"pace 80 % whatever the time", e(W::fiveHour, 80, now + 1), UsageGlanceColor::ritmo, ActivityTone::danger},
        {"pace after the reset is the band", e(W::fiveHour, 40, now - 1), UsageGlanceColor::ritmo,
         ActivityTone::success},
        {"pace without a reset is the band", e(W::week, 50), UsageGlanceColor::ritmo, ActivityTone::warning},
    };
    for (const auto& c : cases) EXPECT_EQ(tone(c.entry, c.color, now), c.tone) << c.name;

    // Without a reset there is no end to measure from, hence no value rather than 0.
    EXPECT_EQ(elapsedPercent(e(W::fiveHour, 0), now), std::nullopt);
    EXPECT_DOUBLE_EQ(*elapsedPercent(e(W::fiveHour, 0, now + 4 * hour), now), 20);
    // A reset nine hours off is longer than the window itself and would give -80.
    EXPECT_EQ(elapsedPercent(e(W::fiveHour, 0, now + 9 * hour), now), 0) << "never below 0";
    EXPECT_EQ(elapsedPercent(e(W::week, 0, now - hour), now), 100) << "never above 100";
}

TEST(UsageGlanceLook, renewalTexts)
{
    // A zone away from UTC shows that the clock times below come from the calendar and not from
    // the raw seconds.
    const auto calendar = *Calendar::inTimeZone("America/Sao_Paulo");
    // Wednesday 15 January 2025, 10:00 in São Paulo.
    const Date now = *calendar.date(Calendar::Components{2025, 1, 15, 10, 0, 0});
    // Time left is rounded up, so 30 s reads 1 min and 5400 s, an hour and a half, reads 2 h. The
    // unit is chosen before rounding: 3599 s stays in minutes as 60 min, and days start only at
    // 172800 s, 48 hours. A reset that is due or past has no text.
    const struct {
        TimeInterval left;
        std::optional<std::string> text;
    } relative[] = {
        {30, "em 1 min"},    {3599, "em 60 min"}, {3600, "em 1 h"},  {5400, "em 2 h"},
        {171000, "em 48 h"}, {172800, "em 2 d"},  {0, std::nullopt}, {-60, std::nullopt},
    };
    for (const auto& r : relative) {
        EXPECT_EQ(renewalText(now + r.left, UsageGlanceRenewal::relativa, now, calendar), r.text) << r.left;
    }
    EXPECT_EQ(renewalText(now + 60, UsageGlanceRenewal::oculta, now, calendar), std::nullopt);
    EXPECT_EQ(renewalText(std::nullopt, UsageGlanceRenewal::relativa, now, calendar), std::nullopt);

    // 10:00 plus four hours and five minutes falls on the same day, so the hour is enough; two
    // days later the weekday has to precede it.
    EXPECT_EQ(renewalText(now + 4 * 3600 + 300, UsageGlanceRenewal::absoluta, now, calendar), "às 14:05");
    EXPECT_EQ(renewalText(now + 2 * 86400, UsageGlanceRenewal::absoluta, now, calendar), "sex. às 10:00");
}

TEST(UsageGlanceLook, accessibilityLabel)
{
    const auto calendar = *Calendar::inTimeZone("UTC");
    const Date now{1'800'000'000};
    UsageGlance glance;
    glance.fiveHour = 42;
    glance.week = 17;
    glance.fiveHourResetsAt = now + 35 * 60;
    UsageGlanceSettings settings;
    // The session has a reset here, yet the default settings leave renewal out of the label.
    EXPECT_EQ(accessibilityLabel(glance, settings, now, calendar), "Uso do Claude: sessão 42%, semana 17%");
    settings.display = UsageGlanceDisplay::restante;
    EXPECT_EQ(accessibilityLabel(glance, settings, now, calendar),
              "Uso do Claude: sessão 58% restante, semana 83% restante");
    settings.display = UsageGlanceDisplay::usado;
    settings.renewal = UsageGlanceRenewal::relativa;
    settings.windows = UsageGlanceWindows::cincoHoras;
    // The window setting drops the week from the label, and 35 minutes to the reset are added in
    // parentheses.
    EXPECT_EQ(accessibilityLabel(glance, settings, now, calendar), "Uso do Claude: sessão 42% (renova em 35 min)");
    glance.source = UsageGlance::Source::codex;
    glance.fiveHour = std::nullopt;
    glance.week = std::nullopt;
    // With no window left the provider's name and the separator remain, trailing space included.
    EXPECT_EQ(accessibilityLabel(glance, settings, now, calendar), "Uso do Codex: ");
    glance.week = 1e300;
    EXPECT_EQ(accessibilityLabel(glance, UsageGlanceSettings(), now, calendar),
              "Uso do Codex: semana 1000000000000000%")
        << "a figure past what a whole number holds stops at the bound";
}
