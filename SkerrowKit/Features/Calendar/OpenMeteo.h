#pragma once

#include "SkerrowKit/Features/Calendar/WeatherReport.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The public forecast service, asked without an account: the search that turns a city into a place, and the
/// forecast of a place. Builds the two requests and reads their replies; sends nothing itself.
namespace OpenMeteo {

inline constexpr std::string_view geocodingHost = "geocoding-api.open-meteo.com";
inline constexpr std::string_view forecastHost = "api.open-meteo.com";
/// The largest reply read: a forecast of two days is a few kilobytes.
inline constexpr std::size_t maxReply = 1 << 20;
/// A temperature beyond this, in degrees Celsius, is no reading of this planet's air.
inline constexpr double plausibleTemperature = 150;

/// The search for a city: its name fully escaped, so nothing in it can add to or change the query.
std::optional<std::string> searchURL(std::string_view city);
/// The forecast of a place, its coordinates with two decimals and a point whatever the locale.
std::optional<std::string> forecastURL(const WeatherPlace& place);

/// The first result, with coordinates in range rounded to two decimals; nothing without one.
std::optional<WeatherPlace> parsePlace(std::string_view body, std::string_view query);
/// The report of the reply at `now`; nothing when the current conditions are missing or unreadable. The day's
/// extremes fall back to the current temperature, and an hour with a missing or unreadable value is left out.
std::optional<WeatherReport> parseForecast(std::string_view body, std::string_view place, Date now);

/// "-23.55": two decimals, a point, no grouping.
std::string twoDecimals(double value);

}  // namespace OpenMeteo
}  // namespace skerrow
