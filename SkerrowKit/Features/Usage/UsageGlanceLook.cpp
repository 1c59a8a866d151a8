/*
 * Holds the rules for drawing and wording a glance. entries() turns it into a list of finite
 * values, visible() narrows that list to the chosen windows, and shown(), fraction(), rounded()
 * and tone() turn an entry into figures and a colour. accessibilityLabel() runs the same path for
 * the spoken text and adds renewalText(), whose absolute form has ICU write the time and weekday.
 * The functions keep no state between calls; the time and calendar come from the caller.
 */
#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"

#include "SkerrowKit/Support/Localization.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace skerrow::UsageGlanceLook {
namespace {

/// Whole numbers of a label; beyond what a whole number holds the figure stops at the bound.
long long wholeNumber(double value)
{
    // The clamp must come before llround, whose result is unspecified for values out of range. It
    // does not help with a NaN, hence the separate test.
    if (!std::isfinite(value)) return 0;
    return std::llround(std::clamp(value, -1e15, 1e15));
}

/// Writes the date with the formatter in the calendar's zone; empty when ICU refuses.
std::string written(icu::DateFormat& format, Date date, const Calendar& calendar)
{
    const std::string zone = calendar.timeZoneIdentifier();
    // The format takes ownership of the new zone object, so it must not be deleted here.
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    icu::UnicodeString text;
    // ICU counts dates in milliseconds since 1970, hence the factor.
    format.format(date.secondsSince1970 * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string shortTime(Date date, const Calendar& calendar, const icu::Locale& locale)
{
    const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    return format ? written(*format, date, calendar) : std::string();
}

std::string weekday(Date date, const Calendar& calendar, const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return {};
    // ICU calls do nothing once status holds a failure, so one check after the constructor covers
    // this call too. The generator turns the abbreviated-weekday skeleton into the locale's own
    // pattern.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("EEE"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    return U_FAILURE(status) ? std::string() : written(format, date, calendar);
}

bool sameDay(Date a, Date b, const Calendar& calendar)
{
    const auto first = calendar.components(a);
    const auto second = calendar.components(b);
    // Dates the calendar cannot split count as different days, so the renewal text then includes
    // the weekday.
    return first && second && first->year == second->year && first->month == second->month && first->day == second->day;
}

}  // namespace

double windowLength(Window kind) { return kind == Window::week ? 604800 : 18000; }

// UsageAlertTracker indexes its states by this text, so each pair of provider and window needs a
// distinct one.
std::string key(UsageGlance::Source source, Window kind)
{
    return std::string(source == UsageGlance::Source::codex ? "codex" : "claude") +
           (kind == Window::week ? "/week" : "/fiveHour");
}

std::vector<Entry> entries(const UsageGlance& glance)
{
    std::vector<Entry> out;
    if (glance.fiveHour && std::isfinite(*glance.fiveHour)) {
        out.push_back({Window::fiveHour, *glance.fiveHour, glance.fiveHourResetsAt});
    }
    if (glance.week && std::isfinite(*glance.week)) out.push_back({Window::week, *glance.week, glance.weekResetsAt});
    return out;
}

std::optional<Entry> highest(const std::vector<Entry>& entries)
{
    std::optional<Entry> best;
    for (const Entry& entry : entries) {
        // The strict comparison keeps the earlier entry on a tie. It relies on entries() having
        // dropped NaN: a NaN in first place would never be replaced.
        if (!best || entry.used > best->used) best = entry;
    }
    return best;
}

std::vector<Entry> visible(const std::vector<Entry>& entries, UsageGlanceWindows windows)
{
    const auto only = [&](Window kind) -> std::vector<Entry> {
        for (const Entry& entry : entries) {
            if (entry.kind == kind) return {entry};
        }
        // Falls back to another window rather than drawing nothing: with only a week entry, the
        // five-hour choice shows the week.
        return entries.empty() ? std::vector<Entry>{} : std::vector<Entry>{entries.front()};
    };
    switch (windows) {
    case UsageGlanceWindows::ambas: return entries;
    case UsageGlanceWindows::cincoHoras: return only(Window::fiveHour);
    case UsageGlanceWindows::semana: return only(Window::week);
    case UsageGlanceWindows::auto_: {
        const auto best = highest(entries);
        return best ? std::vector<Entry>{*best} : std::vector<Entry>{};
    }
    }
    return entries;
}

double shown(double used, UsageGlanceDisplay display)
{
    // Only the remaining share is clamped: 120 used shows as 120, but as 0 remaining.
    return display == UsageGlanceDisplay::restante ? std::clamp(100 - used, 0.0, 100.0) : used;
}

double fraction(double value) { return std::isfinite(value) ? std::clamp(value / 100, 0.0, 1.0) : 0; }

long rounded(double value) { return static_cast<long>(wholeNumber(value)); }

std::optional<double> elapsedPercent(const Entry& entry, Date now)
{
    if (!entry.resetsAt) return std::nullopt;
    const double length = windowLength(entry.kind);
    // A five-hour window that renews in 7200 s has passed (18000 - 7200) / 18000, or 60 %.
    const double passed = (length - (*entry.resetsAt - now)) / length * 100;
    // Written as a negation so that NaN gives 0 too, along with a renewal further away than the
    // window is long.
    if (!(passed > 0)) return 0.0;
    return std::min(passed, 100.0);
}

ActivityTone tone(const Entry& entry, UsageGlanceColor color, Date now)
{
    const auto band = [](double used) {
        if (used >= 80) return ActivityTone::danger;
        if (used >= 50) return ActivityTone::warning;
        return ActivityTone::success;
    };
    switch (color) {
    case UsageGlanceColor::neutra: return ActivityTone::neutral;
    case UsageGlanceColor::faixa: return band(entry.used);
    case UsageGlanceColor::ritmo: break;
    }
    // Pace needs a renewal still to come; without one the colour falls back to the fixed bands.
    if (!entry.resetsAt || !(*entry.resetsAt > now)) return band(entry.used);
    // Points used beyond the share of time passed. At 60 % passed, 75 used is 15 ahead and gives a
    // warning, while 55 used is behind and gives success, although its band would be warning.
    const double ahead = entry.used - elapsedPercent(entry, now).value_or(0);
    if (entry.used >= 80 || ahead > 25) return ActivityTone::danger;
    if (ahead > 10) return ActivityTone::warning;
    return ActivityTone::success;
}

std::optional<std::string> renewalText(std::optional<Date> date, UsageGlanceRenewal style, Date now,
                                       const Calendar& calendar)
{
    if (!date || style == UsageGlanceRenewal::oculta || !(*date > now)) return std::nullopt;
    const double left = *date - now;
    if (style == UsageGlanceRenewal::relativa) {
        // Minutes round up, so 61 s reads as 2 min and a renewal still to come never reads as 0.
        if (left < 3600) return L("em %ld min", std::max(1LL, wholeNumber(std::ceil(left / 60))));
        // Hours and days round to the nearest: 5400 s reads as 2 h. Hours run up to 48 before days
        // take over.
        if (left < 172800) return L("em %ld h", wholeNumber(left / 3600));
        return L("em %ld d", wholeNumber(left / 86400));
    }
    const icu::Locale locale(AppLocale::current().c_str());
    const std::string at = L("às %@", shortTime(*date, calendar, locale));
    if (sameDay(*date, now, calendar)) return at;
    return weekday(*date, calendar, locale) + " " + at;
}

std::string accessibilityLabel(const UsageGlance& glance, const UsageGlanceSettings& settings, Date now,
                               const Calendar& calendar)
{
    const bool remaining = settings.display == UsageGlanceDisplay::restante;
    std::string parts;
    // Goes through visible() so that the spoken label names the same windows as the drawing.
    for (const Entry& entry : visible(entries(glance), settings.windows)) {
        const long long percent = wholeNumber(shown(entry.used, settings.display));
        const bool week = entry.kind == Window::week;
        std::string part = remaining ? L(week ? "semana %ld%% restante" : "sessão %ld%% restante", percent)
                                     : L(week ? "semana %ld%%" : "sessão %ld%%", percent);
        if (const auto renewal = renewalText(entry.resetsAt, settings.renewal, now, calendar)) {
            part = L("%@ (renova %@)", part, *renewal);
        }
        if (!parts.empty()) parts += ", ";
        parts += part;
    }
    // Without entries the label still names the provider, with nothing after the colon.
    return L("Uso do %@: %@", std::string(glance.source == UsageGlance::Source::codex ? "Codex" : "Claude"), parts);
}

}  // namespace skerrow::UsageGlanceLook
