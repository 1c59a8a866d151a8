/*
 * Turns dates into the agenda's labels. Apart from the day number, which comes from the calendar's
 * components, the texts pass through one helper that asks ICU for the locale's pattern and keeps
 * the finished formatter per thread. The public functions then adjust case, strip full stops or
 * join pieces, and relativeDay chooses between a word, a weekday and a date by counting calendar
 * days.
 */
#include "SkerrowKit/Features/Calendar/UpcomingFormat.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>

namespace skerrow {
namespace {

/// The date in the locale's own pattern for a template ("EEEE", "HHmm"). The formats are kept per thread: making
/// one loads the locale's data.
std::string formatted(Date date, const char* skeleton, const Calendar& calendar, const std::string& locale)
{
    // An ICU formatter changes its own state while formatting, so threads must not share one.
    thread_local std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formats;
    const std::string zone = calendar.timeZoneIdentifier();
    auto& format = formats[locale + "|" + skeleton + "|" + zone];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale where(locale.c_str());
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(where, status));
        if (U_FAILURE(status)) return {};
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
        auto made = std::make_unique<icu::SimpleDateFormat>(pattern, where, status);
        if (U_FAILURE(status)) return {};
        // The formatter takes ownership of the zone object, so it must not be deleted here.
        made->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
        format = std::move(made);
    }
    icu::UnicodeString text;
    // ICU counts in milliseconds, the date in seconds.
    format->format(UDate(date.secondsSince1970 * 1000.0), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string withoutStops(std::string text)
{
    // Some locales abbreviate with a full stop, as in "dez." for December.
    std::erase(text, '.');
    return text;
}

}  // namespace

std::string UpcomingFormat::fromTemplate(Date date, const char* skeleton, const Calendar& calendar,
                                         const std::string& locale)
{
    return formatted(date, skeleton, calendar, locale);
}

std::string UpcomingFormat::weekday(Date date, const Calendar& calendar, const std::string& locale)
{
    return TextUnits::uppercased(fromTemplate(date, "EEEE", calendar, locale), locale);
}

std::string UpcomingFormat::dayNumber(Date date, const Calendar& calendar)
{
    const auto parts = calendar.components(date);
    return parts ? std::to_string(parts->day) : std::string();
}

std::string UpcomingFormat::dayHeader(Date date, const Calendar& calendar, const std::string& locale)
{
    // The order of weekday, day and month is fixed here, not by the locale; the words alone are
    // translated.
    const std::string text = fromTemplate(date, "EEEE", calendar, locale) + ", " + dayNumber(date, calendar) + " " +
                             withoutStops(fromTemplate(date, "MMM", calendar, locale));
    return TextUnits::uppercased(text, locale);
}

std::optional<std::string> UpcomingFormat::relativeDay(Date date, Date now, const Calendar& calendar,
                                                       const std::string& locale)
{
    const auto today = calendar.startOfDay(now);
    const auto day = calendar.startOfDay(date);
    if (!today || !day || *day <= *today) return std::nullopt;
    // Whole days between the two day starts: count calendar days, so a clock change does not shorten one.
    int days = 0;
    // The bound ends the walk for far dates. Stopping at 401 changes nothing, since any count
    // above 6 gives the same kind of label.
    for (auto at = *today; at < *day && days <= 400; ++days) {
        const auto next = calendar.addingDays(at, 1);
        if (!next) return std::nullopt;
        at = *next;
    }
    // Counting days, not hours, makes 01:00 tomorrow day 1 even when now is 23:00.
    if (days == 1) return L("Amanhã");
    // Six is the most a weekday can name without doubt: seven days ahead has the same name as
    // today.
    if (days <= 6) return TextUnits::capitalized(withoutStops(fromTemplate(date, "EEE", calendar, locale)), locale);
    return withoutStops(fromTemplate(date, "dMMM", calendar, locale));
}

std::string UpcomingFormat::time(Date date, const Calendar& calendar, const std::string& locale)
{
    // HH asks for a 24-hour clock, while the separator is the locale's.
    return fromTemplate(date, "HHmm", calendar, locale);
}

}  // namespace skerrow
