/*
 * Computes when a hide by hand ends and which events bring the island back. Nothing here reads a
 * clock: the caller passes `now`, and an end is returned as a fixed moment that `isActive` later
 * compares with. An empty end means that the hide has no time limit.
 */
#include "SkerrowKit/Island/ManualHide.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace skerrow {
namespace {

constexpr double day = 86400;

/// The first moment of the day after the one holding `now`. Where a clock change skips midnight the day starts
/// at the first moment that exists.
std::optional<Date> startOfNextDay(Date now, std::string_view timeZoneID)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneID.data(), static_cast<int32_t>(timeZoneID.size())))));
    // ICU answers an identifier it does not know with its "unknown" zone rather than null, so that
    // has to be compared for.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone, hence `release`.
    icu::GregorianCalendar calendar(zone.release(), status);
    if (U_FAILURE(status)) return std::nullopt;
    // ICU counts in milliseconds, `Date` in seconds.
    calendar.setTime(now.secondsSince1970 * 1000.0, status);
    // Moves by a calendar day, not by 86400 seconds, because a day with a clock change can last 23
    // or 25 hours.
    calendar.add(UCAL_DATE, 1, status);
    calendar.set(UCAL_HOUR_OF_DAY, 0);
    calendar.set(UCAL_MINUTE, 0);
    calendar.set(UCAL_SECOND, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    const UDate next = calendar.getTime(status);
    if (U_FAILURE(status) || !(next / 1000.0 > now.secondsSince1970)) return std::nullopt;
    return Date{next / 1000.0};
}

}  // namespace

std::optional<Date> ManualHide::end(Date now, std::string_view timeZoneID) const
{
    switch (kind) {
    case Kind::minutes: {
        std::int64_t seconds = 0;
        // A count too large to multiply is held at the nearest limit, so a huge hide stays far in
        // the future instead of wrapping into the past.
        if (__builtin_mul_overflow(count, std::int64_t{60}, &seconds)) {
            seconds = count < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        }
        return now + static_cast<double>(seconds);
    }
    case Kind::until: return date;
    case Kind::hour: return now + 3600;
    case Kind::untilTomorrow: return startOfNextDay(now, timeZoneID).value_or(now + day);
    case Kind::untilShown: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ManualHide::Meeting> ManualHide::nextMeeting(const std::vector<CalendarEvent>& events, Date now)
{
    const CalendarEvent* next = nullptr;
    for (const auto& event : events) {
        // An event starting exactly now is already too late to count.
        if (event.isAllDay || !(event.start > now)) continue;
        if (!next || event.start < next->start) next = &event;
    }
    if (!next) return std::nullopt;
    // With `now` at 1000, a start at 2000 gives 1700; a start at 1200 would give 900 and is raised
    // to 1000.
    return Meeting{*next, std::max(next->start - meetingLead, now)};
}

bool ManualHide::revealForRequest(const std::set<std::string>& previous, const std::set<std::string>& current)
{
    return std::any_of(current.begin(), current.end(), [&](const auto& id) { return !previous.contains(id); });
}

bool ManualHide::isActive(bool hidden, std::optional<Date> until, Date now)
{
    if (!hidden) return false;
    // The end itself is no longer part of the hide.
    return !until || now < *until;
}

}  // namespace skerrow
