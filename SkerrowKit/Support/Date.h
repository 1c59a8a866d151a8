#pragma once

#include <compare>
#include <string>

namespace skerrow {

/// Seconds between two moments.
using TimeInterval = double;

/// A moment in time: seconds since 1970-01-01 00:00:00 UTC. Logic types never read the clock themselves;
/// the current time is always passed in.
struct Date {
    /// Seconds from 1970-01-01 to 2001-01-01, the reference date of stored dates.
    static constexpr double referenceOffset = 978307200.0;

    double secondsSince1970 = 0;

    static constexpr Date fromReference(double seconds) { return Date{seconds + referenceOffset}; }
    constexpr double sinceReference() const { return secondsSince1970 - referenceOffset; }

    constexpr Date operator+(TimeInterval seconds) const { return Date{secondsSince1970 + seconds}; }
    constexpr Date operator-(TimeInterval seconds) const { return Date{secondsSince1970 - seconds}; }
    constexpr Date& operator+=(TimeInterval seconds)
    {
        secondsSince1970 += seconds;
        return *this;
    }
    constexpr TimeInterval operator-(Date other) const { return secondsSince1970 - other.secondsSince1970; }

    constexpr auto operator<=>(const Date&) const = default;
};

/// ISO 8601 in UTC to the second, e.g. "2026-12-15T04:06:48Z".
std::string iso8601(Date date);

/// The stamp of backup file names: ISO 8601 UTC with ":" replaced by "-".
std::string backupStamp(Date date);

}  // namespace skerrow
