/*
 * Converts between moments and local wall time with an ICU Gregorian calendar, kept behind
 * `Engine` so that the header needs no ICU. Each conversion clones the engine's calendar, sets a
 * moment or wall-time fields on the clone and reads the result back, which leaves the stored
 * calendar unchanged. An engine without a calendar, or a moved-from object without an engine,
 * gives empty results instead of a null access.
 */
#include "SkerrowKit/Support/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>

namespace skerrow {

struct Calendar::Engine {
    std::unique_ptr<icu::Calendar> calendar;

    std::unique_ptr<icu::Calendar> copy() const
    {
        return std::unique_ptr<icu::Calendar>(calendar ? calendar->clone() : nullptr);
    }
};

namespace {

// Takes ownership of `zone`, as the ICU constructor adopts it. Null when ICU reports a failure.
std::unique_ptr<icu::Calendar> gregorianIn(icu::TimeZone* zone)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status);
    if (U_FAILURE(status)) return nullptr;
    // A missing midnight (a clock change at 00:00) becomes the first moment after the gap.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // The option for skipped times works only in a lenient calendar. Lenient also carries
    // overflowing fields on, so 32 January becomes 1 February.
    calendar->setLenient(true);
    return calendar;
}

std::optional<Date> moment(const icu::Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = calendar.getTime(status);
    if (U_FAILURE(status) || !std::isfinite(milliseconds)) return std::nullopt;
    return Date{milliseconds / 1000.0};
}

bool setMoment(icu::Calendar& calendar, Date date)
{
    if (!std::isfinite(date.secondsSince1970)) return false;
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(date.secondsSince1970 * 1000.0, status);
    return U_SUCCESS(status);
}

}  // namespace

Calendar::Calendar(std::unique_ptr<Engine> engine) : m_engine(std::move(engine)) {}

Calendar Calendar::current()
{
    auto calendar = gregorianIn(icu::TimeZone::createDefault());
    // `getGMT` returns a zone that ICU keeps, so a clone is handed over for adoption.
    if (!calendar) calendar = gregorianIn(icu::TimeZone::getGMT()->clone());
    return Calendar(std::make_unique<Engine>(Engine{std::move(calendar)}));
}

std::optional<Calendar> Calendar::inTimeZone(std::string_view identifier)
{
    const auto name = icu::UnicodeString::fromUTF8(
        icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(name));
    // ICU answers an unrecognised name with its unknown zone, which behaves as GMT, not with null;
    // without this comparison a misspelt name would pass as a valid zone.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
    auto calendar = gregorianIn(zone.release());
    if (!calendar) return std::nullopt;
    return Calendar(std::make_unique<Engine>(Engine{std::move(calendar)}));
}

Calendar::Calendar(const Calendar& other)
    : m_engine(std::make_unique<Engine>(Engine{other.m_engine ? other.m_engine->copy() : nullptr}))
{
}

Calendar& Calendar::operator=(const Calendar& other)
{
    if (this != &other) m_engine = std::make_unique<Engine>(Engine{other.m_engine ? other.m_engine->copy() : nullptr});
    return *this;
}

// Defaulted here, where `Engine` is complete: `unique_ptr` needs the full type to delete it.
Calendar::Calendar(Calendar&&) noexcept = default;
Calendar& Calendar::operator=(Calendar&&) noexcept = default;
Calendar::~Calendar() = default;

std::string Calendar::timeZoneIdentifier() const
{
    if (!m_engine || !m_engine->calendar) return {};
    icu::UnicodeString identifier;
    m_engine->calendar->getTimeZone().getID(identifier);
    std::string out;
    identifier.toUTF8String(out);
    return out;
}

std::optional<Calendar::Components> Calendar::components(Date date) const
{
    auto work = m_engine ? m_engine->copy() : nullptr;
    if (!work) return std::nullopt;
    if (!setMoment(*work, date)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    Components parts;
    // ICU calls do nothing once `status` holds a failure, so one check after all the reads is
    // enough. Months count from 0 in ICU: December is 11 there and 12 here.
    parts.year = work->get(UCAL_EXTENDED_YEAR, status);
    parts.month = work->get(UCAL_MONTH, status) + 1;
    parts.day = work->get(UCAL_DATE, status);
    parts.hour = work->get(UCAL_HOUR_OF_DAY, status);
    parts.minute = work->get(UCAL_MINUTE, status);
    parts.second = work->get(UCAL_SECOND, status);
    if (U_FAILURE(status)) return std::nullopt;
    return parts;
}

std::optional<Date> Calendar::date(int year, int month, int day) const
{
    return date(Components{year, month, day, 0, 0, 0});
}

std::optional<Date> Calendar::date(const Components& wall) const
{
    auto work = m_engine ? m_engine->copy() : nullptr;
    if (!work) return std::nullopt;
    // The clone still carries the time of the stored calendar; without clearing it, those
    // milliseconds would end up in the result.
    work->clear();
    work->set(UCAL_EXTENDED_YEAR, wall.year);
    work->set(UCAL_MONTH, wall.month - 1);
    work->set(UCAL_DATE, wall.day);
    work->set(UCAL_HOUR_OF_DAY, wall.hour);
    work->set(UCAL_MINUTE, wall.minute);
    work->set(UCAL_SECOND, wall.second);
    return moment(*work);
}

std::optional<Date> Calendar::startOfDay(Date date) const
{
    const auto parts = components(date);
    if (!parts) return std::nullopt;
    return this->date(parts->year, parts->month, parts->day);
}

std::optional<Date> Calendar::startOfHour(Date date) const
{
    auto work = m_engine ? m_engine->copy() : nullptr;
    if (!work) return std::nullopt;
    if (!setMoment(*work, date)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Taken off the moment rather than set as wall time, so a repeated hour at a clock change keeps its own start.
    const double intoHour = work->get(UCAL_MINUTE, status) * 60.0 + work->get(UCAL_SECOND, status) +
                            work->get(UCAL_MILLISECOND, status) / 1000.0;
    if (U_FAILURE(status)) return std::nullopt;
    // ICU's fields go down to whole milliseconds, so any finer fraction is cut off first. In UTC,
    // 5415.2507 becomes 5415.25, which is 1815.25 seconds into its hour, and the result is 3600.
    const double milliseconds = std::floor(date.secondsSince1970 * 1000.0) / 1000.0;
    return Date{milliseconds - intoHour};
}

std::optional<Date> Calendar::addingDays(Date date, int days) const
{
    auto work = m_engine ? m_engine->copy() : nullptr;
    if (!work) return std::nullopt;
    if (!setMoment(*work, date)) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Adds calendar days, not 86400 seconds each: across a clock change that skips an hour, the
    // same wall time one day later is 82800 seconds on.
    work->add(UCAL_DATE, days, status);
    if (U_FAILURE(status)) return std::nullopt;
    return moment(*work);
}

}  // namespace skerrow
