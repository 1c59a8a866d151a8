/*
 * Builds the localized status line for the season choice. It resolves the look for now and, for
 * the automatic choice alone, searches for the next change and formats its day with ICU. The
 * calendar drives both the search and the printed day, so they agree on the time zone.
 */
#include "SkerrowKit/Design/SeasonStatus.h"

#include "SkerrowKit/Support/Localization.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace skerrow::SeasonStatus {
namespace {

std::string mediumDate(Date date, const Calendar& calendar, const std::string& locale)
{
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale(locale.c_str())));
    if (!format) return {};
    // The formatter takes ownership of the zone. Without it, ICU would use its default zone, and a
    // change at local midnight could print as the day before.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(calendar.timeZoneIdentifier())));
    icu::UnicodeString text;
    // ICU counts dates in milliseconds since 1970, hence the factor of 1000.
    format->format(date.secondsSince1970 * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string name(std::optional<SeasonLook> look)
{
    if (!look) return L("Padrão");
    return *look == SeasonLook::vice ? L("Vice") : L("Natal");
}

std::string text(SeasonChoice choice, Date now, const Calendar& calendar, const std::string& locale)
{
    const std::optional<SeasonLook> current = SeasonLooks::resolve(choice, now, calendar);
    if (choice == SeasonChoice::automatic) {
        if (const auto next = SeasonLooks::nextChange(now, calendar)) {
            return L("Agora: %@ · troca para %@ em %@", name(current), name(next->look),
                     mediumDate(next->date, calendar, locale));
        }
    }
    return L("Agora: %@", name(current));
}

}  // namespace skerrow::SeasonStatus
