#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// A way of hiding the island by hand, and the rules around it.
struct ManualHide {
    enum class Kind { minutes, until, hour, untilTomorrow, untilShown };

    /// How long before a meeting the island comes back when hidden until it.
    static constexpr double meetingLead = 300;

    Kind kind = Kind::untilShown;
    /// The count of minutes, for `minutes`.
    std::int64_t count = 0;
    /// The end, for `until`.
    Date date;

    static ManualHide minutes(std::int64_t count) { return {Kind::minutes, count, {}}; }
    static ManualHide until(Date date) { return {Kind::until, 0, date}; }
    static ManualHide hour() { return {Kind::hour, 0, {}}; }
    static ManualHide untilTomorrow() { return {Kind::untilTomorrow, 0, {}}; }
    static ManualHide untilShown() { return {Kind::untilShown, 0, {}}; }

    /// When this hide ends; nothing for `untilShown`. "Until tomorrow" ends at the next local midnight of the
    /// time zone (an ICU zone identifier such as "America/Sao_Paulo"); a zone ICU does not know gives a day
    /// from now.
    std::optional<Date> end(Date now, std::string_view timeZoneID) const;

    struct Meeting {
        CalendarEvent event;
        /// When the island comes back for it: `meetingLead` before the start, never before now.
        Date showAt;

        bool operator==(const Meeting&) const = default;
    };

    /// The earliest timed event that starts after now (the first listed among equal starts).
    static std::optional<Meeting> nextMeeting(const std::vector<CalendarEvent>& events, Date now);
    /// A waiting permission request keeps the island on screen.
    static bool canHide(std::size_t pendingRequests) { return pendingRequests == 0; }
    /// A request that was not waiting before brings a hidden island back; answered ones do not.
    static bool revealForRequest(const std::set<std::string>& previous, const std::set<std::string>& current);
    static bool isActive(bool hidden, std::optional<Date> until, Date now);

    constexpr bool operator==(const ManualHide& other) const
    {
        if (kind != other.kind) return false;
        if (kind == Kind::minutes) return count == other.count;
        if (kind == Kind::until) return date == other.date;
        return true;
    }
};

}  // namespace skerrow
