#pragma once

#include "SkerrowKit/Support/Date.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// A Gregorian calendar in one time zone: the date arithmetic of rules that depend on the local day. Rules take it
/// as an argument, so tests pass a fixed zone and explicit dates.
class Calendar {
public:
    struct Components {
        int year = 0;
        int month = 0;  ///< 1 to 12
        int day = 0;  ///< 1 to 31
        int hour = 0;
        int minute = 0;
        int second = 0;
        bool operator==(const Components&) const = default;
    };

    /// The calendar of the user's time zone (TZ, else the system's zone).
    static Calendar current();
    /// The calendar of an IANA zone ("America/Sao_Paulo"); nothing for a name ICU does not know.
    static std::optional<Calendar> inTimeZone(std::string_view identifier);

    Calendar(const Calendar& other);
    Calendar& operator=(const Calendar& other);
    Calendar(Calendar&&) noexcept;
    Calendar& operator=(Calendar&&) noexcept;
    ~Calendar();

    std::string timeZoneIdentifier() const;

    /// The local wall time of a moment; nothing when the moment lies outside what the calendar can hold.
    std::optional<Components> components(Date date) const;
    /// The start of a local day; when midnight does not exist that day (a clock change at 00:00), the first
    /// moment that does.
    std::optional<Date> date(int year, int month, int day) const;
    /// A local wall time; the first valid moment when the clock skips it, the first of two when it repeats.
    std::optional<Date> date(const Components& wall) const;
    std::optional<Date> startOfDay(Date date) const;
    /// The start of the local hour that holds a moment (in a zone half an hour off UTC, a half hour in UTC).
    std::optional<Date> startOfHour(Date date) const;
    /// The same wall time a number of days later (or earlier); the first valid moment when it does not exist.
    std::optional<Date> addingDays(Date date, int days) const;

private:
    struct Engine;
    explicit Calendar(std::unique_ptr<Engine> engine);

    std::unique_ptr<Engine> m_engine;
};

}  // namespace skerrow
