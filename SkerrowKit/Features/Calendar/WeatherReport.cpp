/*
 * Holds the weather data's conversions: condition codes to labels and symbols, hours and
 * temperatures to display text, and places and reports to and from JSON. Reading goes through
 * small typed lookups that return nothing for a missing key or a wrong type, and one such gap in a
 * required field rejects the whole object. The keys written by each json method are those its
 * fromJSON looks up, so the two must change together.
 */
#include "SkerrowKit/Features/Calendar/WeatherReport.h"

#include "SkerrowKit/Features/Calendar/UpcomingFormat.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace skerrow {
namespace {

using nlohmann::json;

std::optional<double> number(const json& object, const char* key)
{
    const auto found = object.find(key);
    // Integers pass too, so a temperature stored as 22 reads as 22.0.
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

/// A whole number, also written with a zero fraction ("3.0"), as the platform decoder reads one.
std::optional<std::int64_t> whole(const json& value)
{
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_number_float()) return std::nullopt;
    const double x = value.get<double>();
    // The bound lies just below the largest 64-bit integer, about 9.22e18, so the cast below stays
    // in range. 3.0 gives 3, while 3.5 gives nothing.
    if (!std::isfinite(x) || x != std::trunc(x) || std::fabs(x) >= 9.2e18) return std::nullopt;
    return std::int64_t(x);
}

std::optional<std::int64_t> whole(const json& object, const char* key)
{
    const auto found = object.find(key);
    // A missing key and a value that is not whole look the same to the caller.
    if (found == object.end()) return std::nullopt;
    return whole(*found);
}

std::optional<bool> boolean(const json& object, const char* key)
{
    const auto found = object.find(key);
    // The numbers 0 and 1 are not taken as booleans.
    if (found == object.end() || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

std::optional<std::string> text(const json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

json hourJSON(const WeatherHour& hour)
{
    // Times are written relative to the reference date; hourOf adds Date::referenceOffset back
    // when reading.
    return {{"time", hour.time.sinceReference()},
            {"hour", hour.hour},
            {"temperature", hour.temperature},
            {"code", hour.code},
            {"isDay", hour.isDay}};
}

std::optional<WeatherHour> hourOf(const json& object)
{
    if (!object.is_object()) return std::nullopt;
    const auto time = number(object, "time");
    const auto hour = whole(object, "hour");
    const auto temperature = number(object, "temperature");
    const auto code = whole(object, "code");
    const auto isDay = boolean(object, "isDay");
    // All five fields are required, and the caller gives up the whole report when one hour fails.
    if (!time || !hour || !temperature || !code || !isDay) return std::nullopt;
    return WeatherHour{Date{*time + Date::referenceOffset}, *hour, *temperature, *code, *isDay};
}

}  // namespace

WeatherCondition WeatherConditions::of(std::int64_t code)
{
    using C = WeatherCondition;
    if (code == 0) return C::clear;
    if (code == 1 || code == 2) return C::partlyCloudy;
    if (code == 3) return C::cloudy;
    if (code == 45 || code == 48) return C::fog;
    if (code >= 51 && code <= 57) return C::drizzle;
    if (code >= 61 && code <= 67) return C::rain;
    // 85 and 86 lie apart from the 71 to 77 range but share its result.
    if ((code >= 71 && code <= 77) || code == 85 || code == 86) return C::snow;
    if (code >= 80 && code <= 82) return C::showers;
    if (code >= 95 && code <= 99) return C::thunder;
    // Codes in the gaps between the ranges, such as 4 or 60, and negative ones end here.
    return C::unknown;
}

std::string WeatherConditions::label(WeatherCondition condition)
{
    // There is no default case, so a compiler can warn when a new condition is left out; unknown
    // breaks out to the dash below.
    switch (condition) {
    case WeatherCondition::clear: return L("Céu limpo");
    case WeatherCondition::partlyCloudy: return L("Parcialmente nublado");
    case WeatherCondition::cloudy: return L("Nublado");
    case WeatherCondition::fog: return L("Neblina");
    case WeatherCondition::drizzle: return L("Garoa");
    case WeatherCondition::rain: return L("Chuva");
    case WeatherCondition::snow: return L("Neve");
    case WeatherCondition::showers: return L("Pancadas de chuva");
    case WeatherCondition::thunder: return L("Tempestade");
    case WeatherCondition::unknown: break;
    }
    return "\u2014";
}

std::string_view WeatherConditions::symbol(WeatherCondition condition, bool isDay)
{
    // Day and night differ for clear and partly cloudy skies alone; the other conditions ignore
    // isDay.
    switch (condition) {
    case WeatherCondition::clear: return isDay ? "sun.max.fill" : "moon.stars.fill";
    case WeatherCondition::partlyCloudy: return isDay ? "cloud.sun.fill" : "cloud.moon.fill";
    case WeatherCondition::cloudy: return "cloud.fill";
    case WeatherCondition::fog: return "cloud.fog.fill";
    case WeatherCondition::drizzle: return "cloud.drizzle.fill";
    case WeatherCondition::rain: return "cloud.rain.fill";
    case WeatherCondition::snow: return "cloud.snow.fill";
    case WeatherCondition::showers: return "cloud.heavyrain.fill";
    case WeatherCondition::thunder: return "cloud.bolt.rain.fill";
    case WeatherCondition::unknown: break;
    }
    return "thermometer.medium";
}

std::string WeatherPlace::json() const
{
    return compactJSON(
        nlohmann::json{{"name", name}, {"latitude", latitude}, {"longitude", longitude}, {"query", query}});
}

std::optional<WeatherPlace> WeatherPlace::fromJSON(std::string_view bytes)
{
    const auto object = parseJSONObject(bytes);
    if (!object) return std::nullopt;
    const auto name = text(*object, "name");
    const auto latitude = number(*object, "latitude");
    const auto longitude = number(*object, "longitude");
    const auto query = text(*object, "query");
    // All four fields must be there with the right type; an empty string still counts as present.
    if (!name || !latitude || !longitude || !query) return std::nullopt;
    return WeatherPlace{*name, *latitude, *longitude, *query};
}

std::string WeatherHour::label(const std::string& locale) const
{
    // 1 January 2000 at the hour, read in UTC: the place's own hour, whatever this machine's zone.
    static const std::optional<Calendar> utc = Calendar::inTimeZone("UTC");
    // An hour outside 0 to 23 has no moment to format and drops to the plain form at the end, as
    // does a failed lookup of the zone.
    if (utc && hour >= 0 && hour <= 23) {
        if (const auto moment = utc->date(Calendar::Components{2000, 1, 1, int(hour), 0, 0})) {
            // The template "j" stands for the hour in the locale's preferred cycle, such as "3 PM"
            // in American English.
            const std::string made = UpcomingFormat::fromTemplate(*moment, "j", *utc, locale);
            if (!made.empty()) return made;
        }
    }
    // 24 bytes hold any 64-bit integer with its sign. The digits get no terminator, so the string
    // is built from the range; an hour of 25 gives "25h".
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, hour).ptr;
    return std::string(digits, end) + "h";
}

std::vector<WeatherHour> WeatherReport::nextHours(int count, Date now) const
{
    std::vector<WeatherHour> next;
    // Needed because the size is tested for equality after each addition: a count of zero or less
    // would never match, and every later hour would be returned.
    if (count <= 0) return next;
    for (const WeatherHour& hour : hourly) {
        // An hour starting exactly now is passed over: at 15:00 the first one returned is 16:00.
        // The stored order is kept, so the result is the soonest hours as long as hourly runs
        // forward in time.
        if (hour.time <= now) continue;
        next.push_back(hour);
        if (int(next.size()) == count) break;
    }
    return next;
}

std::string WeatherReport::degrees(double temperature)
{
    // NaN, infinities and values too large for a sensible reading become a dash with the degree
    // sign, which also keeps the rounding below within its integer type.
    if (!std::isfinite(temperature) || std::fabs(temperature) > 1e15) return "\u2014\u00B0";
    // Halves round away from zero: 22.5 gives 23 and -0.5 gives -1. Going through an integer also
    // turns -0.4 into a plain 0 without a minus sign.
    long long whole = std::llround(temperature);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    return std::string(digits, end) + "\u00B0";
}

std::string WeatherReport::json() const
{
    // Made an array from the start, so a report without hours writes [] and not null, which
    // fromJSON would refuse.
    nlohmann::json hours = nlohmann::json::array();
    for (const WeatherHour& hour : hourly) hours.push_back(hourJSON(hour));
    return compactJSON(nlohmann::json{{"temperature", temperature},
                                      {"high", high},
                                      {"low", low},
                                      {"code", code},
                                      {"isDay", isDay},
                                      {"fetchedAt", fetchedAt.sinceReference()},
                                      {"place", place},
                                      {"hourly", std::move(hours)}});
}

std::optional<WeatherReport> WeatherReport::fromJSON(std::string_view bytes)
{
    const auto object = parseJSONObject(bytes);
    if (!object) return std::nullopt;
    const auto temperature = number(*object, "temperature");
    const auto high = number(*object, "high");
    const auto low = number(*object, "low");
    const auto code = whole(*object, "code");
    const auto isDay = boolean(*object, "isDay");
    const auto fetchedAt = number(*object, "fetchedAt");
    const auto place = text(*object, "place");
    // These seven are required; hourly is treated apart below.
    if (!temperature || !high || !low || !code || !isDay || !fetchedAt || !place) return std::nullopt;
    // The values fill the members by position, so their order must follow the struct's. The hours
    // start empty and are added below.
    WeatherReport report{*temperature, *high, *low, *code, *isDay, Date{*fetchedAt + Date::referenceOffset},
                         *place,       {}};
    // A missing list leaves the hours empty and the report valid. A list of the wrong type, or one
    // bad entry in it, rejects the whole report instead of showing a day with holes.
    if (const auto hours = object->find("hourly"); hours != object->end()) {
        if (!hours->is_array()) return std::nullopt;
        for (const auto& entry : *hours) {
            auto hour = hourOf(entry);
            if (!hour) return std::nullopt;
            report.hourly.push_back(std::move(*hour));
        }
    }
    return report;
}

}  // namespace skerrow
