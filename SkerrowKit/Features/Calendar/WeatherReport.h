#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The conditions the forecast's weather codes (WMO) fold into.
enum class WeatherCondition { clear, partlyCloudy, cloudy, fog, drizzle, rain, snow, showers, thunder, unknown };

namespace WeatherConditions {

/// Every code gives a condition; one outside the table is `unknown`.
WeatherCondition of(std::int64_t code);
/// "Céu limpo", … and "—" for `unknown`.
std::string label(WeatherCondition condition);
/// The symbol's name; only a clear or partly cloudy sky differs by night.
std::string_view symbol(WeatherCondition condition, bool isDay);

}  // namespace WeatherConditions

/// The place the city's search found.
struct WeatherPlace {
    std::string name;
    /// Degrees, rounded to two decimals.
    double latitude = 0;
    double longitude = 0;
    /// The city text whose search found it.
    std::string query;

    bool operator==(const WeatherPlace&) const = default;

    /// The JSON kept in the preferences.
    std::string json() const;
    /// Nothing for JSON without one of the four fields, or with one of another kind.
    static std::optional<WeatherPlace> fromJSON(std::string_view text);
};

/// One hour of the forecast.
struct WeatherHour {
    Date time;
    /// The hour of day at the place, 0 to 23.
    std::int64_t hour = 0;
    double temperature = 0;
    std::int64_t code = 0;
    bool isDay = true;

    bool operator==(const WeatherHour&) const = default;

    std::string_view symbol() const { return WeatherConditions::symbol(WeatherConditions::of(code), isDay); }
    /// The hour as the locale writes one ("19" in Portuguese, "7 PM" in American English).
    std::string label(const std::string& locale) const;
};

/// One forecast as it was read.
struct WeatherReport {
    double temperature = 0;
    double high = 0;
    double low = 0;
    std::int64_t code = 0;
    bool isDay = true;
    Date fetchedAt;
    std::string place;
    std::vector<WeatherHour> hourly;

    bool operator==(const WeatherReport&) const = default;

    WeatherCondition condition() const { return WeatherConditions::of(code); }
    std::string_view symbol() const { return WeatherConditions::symbol(condition(), isDay); }
    /// At most `count` of the hours that begin after `now`, in order.
    std::vector<WeatherHour> nextHours(int count, Date now) const;

    /// Rounded half away from zero, with the degree sign: "22°", "-3°", "0°" (never "-0°"). A value no forecast
    /// can have shows "—°".
    static std::string degrees(double temperature);

    /// The JSON kept in the preferences: dates as seconds since 2001, "hourly" always written.
    std::string json() const;
    /// Nothing when a field is missing or of another kind; a report without "hourly" has no hours.
    static std::optional<WeatherReport> fromJSON(std::string_view text);
};

}  // namespace skerrow
