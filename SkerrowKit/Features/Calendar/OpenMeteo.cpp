/*
 * Builds the addresses of the city search and the forecast, and turns their JSON replies into a
 * place and a report. Reading is strict about kinds and lenient about gaps: a present field of the
 * wrong kind rejects the reply, while a null or missing hourly value costs only hours. The hourly
 * columns are read first and joined by index afterwards. Every function works on its arguments
 * alone, so a reply can be parsed without the request that led to it.
 */
#include "SkerrowKit/Features/Calendar/OpenMeteo.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <vector>

namespace skerrow::OpenMeteo {
namespace {

using nlohmann::json;

/// Everything but RFC 3986's unreserved characters escaped, so "&", "=", "#", "+" and "%" stay text.
std::string escapedValue(std::string_view value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        // Unsigned, because a plain char may be negative and would then give a wrong index into
        // the digits. The two bytes of "ã" become "%C3%A3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

// The same precision the forecast request writes: -23.5505 becomes -23.55.
double rounded(double degrees) { return std::round(degrees * 100) / 100; }

bool plausible(double temperature)
{
    return std::isfinite(temperature) && std::fabs(temperature) <= plausibleTemperature;
}

/// A whole number, also one written with a zero fraction.
std::optional<std::int64_t> whole(const json& value)
{
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_number_float()) return std::nullopt;
    const double x = value.get<double>();
    // The bound lies just under the largest 64-bit integer, about 9.22e18, so the cast below
    // cannot overflow. 3.0 passes as 3, while 3.5 is refused.
    if (!std::isfinite(x) || x != std::trunc(x) || std::fabs(x) >= 9.2e18) return std::nullopt;
    return std::int64_t(x);
}

/// An array of numbers or nulls, as its values (a null is none); nothing when any entry is of another kind.
template <typename T>
std::optional<std::vector<std::optional<T>>> column(const json& object, const char* key)
{
    // A missing key and a value that is no array give the same empty answer; a caller that must
    // tell them apart checks the key itself.
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array()) return std::nullopt;
    std::vector<std::optional<T>> values;
    values.reserve(found->size());
    for (const json& entry : *found) {
        if (entry.is_null()) {
            // A null keeps its place in the list, because the hourly columns are matched by index.
            values.emplace_back();
        } else if constexpr (std::is_same_v<T, double>) {
            if (!entry.is_number()) return std::nullopt;
            values.emplace_back(entry.get<double>());
        } else {
            const auto value = whole(entry);
            if (!value) return std::nullopt;
            values.emplace_back(*value);
        }
    }
    return values;
}

/// Whether a key is present at all: a present key of the wrong kind fails the whole reply.
bool has(const json& object, const char* key) { return object.contains(key); }

// Four parallel columns: the same index in each of them describes the same hour.
struct Hourly {
    std::vector<std::optional<double>> time, temperature;
    std::vector<std::optional<std::int64_t>> code, isDay;
};

std::vector<WeatherHour> hours(const std::optional<Hourly>& hourly, std::int64_t offset)
{
    std::vector<WeatherHour> out;
    if (!hourly) return out;
    const Hourly& h = *hourly;
    for (std::size_t i = 0; i < h.time.size(); ++i) {
        // Columns may differ in length; the first index that one of them lacks ends the list.
        if (i >= h.temperature.size() || i >= h.code.size() || i >= h.isDay.size()) break;
        const auto& time = h.time[i];
        const auto& temperature = h.temperature[i];
        // A time past what whole seconds can hold is no hour of this forecast.
        if (!time || !std::isfinite(*time) || std::fabs(*time) > 1e15 || !temperature || !plausible(*temperature) ||
            !h.code[i] || !h.isDay[i])
            continue;
        // The local hour of the day. Time 1700000000 with offset -10800 gives 1699989200, which is
        // 472219 whole hours, and 472219 % 24 is 19.
        const std::int64_t shifted = std::int64_t(std::trunc(*time)) + offset;
        std::int64_t hour = (shifted / 3600) % 24;
        // The remainder takes the sign of the dividend, so a moment before 1970 can give -2, which
        // becomes 22.
        if (hour < 0) hour += 24;
        out.push_back({Date{*time}, hour, *temperature, *h.code[i], *h.isDay[i] != 0});
    }
    return out;
}

/// The hourly arrays; nothing when one is missing, and a failure when one holds something other than values.
bool readHourly(const json& reply, std::optional<Hourly>& into)
{
    const auto found = reply.find("hourly");
    if (found == reply.end()) return true;
    if (!found->is_object()) return false;
    const json& object = *found;
    const auto time = column<double>(object, "time");
    const auto temperature = column<double>(object, "temperature_2m");
    const auto code = column<std::int64_t>(object, "weather_code");
    const auto isDay = column<std::int64_t>(object, "is_day");
    for (const auto& [key, read] : {std::pair{"time", time.has_value()},
                                    {"temperature_2m", temperature.has_value()},
                                    {"weather_code", code.has_value()},
                                    {"is_day", isDay.has_value()}}) {
        // An absent key is tolerated and a present but unreadable one is not: "is_day" left out
        // gives a report without hours, "is_day" as a string fails the reply.
        if (has(object, key) && !read) return false;
    }
    // Set only when all four columns were read and there is at least one time; otherwise it stays
    // empty and the report has no hours.
    if (time && temperature && code && isDay && !time->empty()) into = Hourly{*time, *temperature, *code, *isDay};
    return true;
}

}  // namespace

std::string twoDecimals(double value)
{
    char digits[64];
    // Unlike printf, to_chars ignores the process locale, so the decimal sign stays a point. A
    // number too long for the buffer reports an error and becomes "0.00".
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return "0.00";
    return std::string(digits, end);
}

std::optional<std::string> searchURL(std::string_view city)
{
    // One result is asked for, as only the first is read from the reply.
    return "https://" + std::string(geocodingHost) + "/v1/search?name=" + escapedValue(city) +
           "&count=1&language=pt&format=json";
}

std::optional<std::string> forecastURL(const WeatherPlace& place)
{
    // An infinity or NaN would be written as a word in the query, so no address is built.
    if (!std::isfinite(place.latitude) || !std::isfinite(place.longitude)) return std::nullopt;
    // The unixtime format matters: the time column accepts numbers and nulls, and text dates would
    // fail the reply.
    return "https://" + std::string(forecastHost) + "/v1/forecast?latitude=" + twoDecimals(place.latitude) +
           "&longitude=" + twoDecimals(place.longitude) +
           "&current=temperature_2m,weather_code,is_day&daily=temperature_2m_max,temperature_2m_min"
           "&hourly=temperature_2m,weather_code,is_day&timezone=auto&timeformat=unixtime&forecast_days=2";
}

std::optional<WeatherPlace> parsePlace(std::string_view body, std::string_view query)
{
    const auto reply = parseJSONObject(body);
    if (!reply) return std::nullopt;
    const auto results = reply->find("results");
    if (results == reply->end() || !results->is_array() || results->empty()) return std::nullopt;
    const json& first = results->front();
    if (!first.is_object()) return std::nullopt;
    const auto name = first.find("name");
    const auto latitude = first.find("latitude");
    const auto longitude = first.find("longitude");
    if (name == first.end() || !name->is_string() || latitude == first.end() || !latitude->is_number() ||
        longitude == first.end() || !longitude->is_number())
        return std::nullopt;
    const double lat = latitude->get<double>();
    const double lon = longitude->get<double>();
    // The range is checked before rounding, so 90.001 is refused rather than rounded to 90.
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) return std::nullopt;
    return WeatherPlace{name->get<std::string>(), rounded(lat), rounded(lon), std::string(query)};
}

std::optional<WeatherReport> parseForecast(std::string_view body, std::string_view place, Date now)
{
    const auto reply = parseJSONObject(body);
    if (!reply) return std::nullopt;
    const auto current = reply->find("current");
    if (current == reply->end() || !current->is_object()) return std::nullopt;
    const auto temperature = current->find("temperature_2m");
    const auto code = current->find("weather_code");
    const auto isDay = current->find("is_day");
    // Only the temperature's kind is checked here; the other two go through the whole-number
    // reader, which also accepts 1.0.
    if (temperature == current->end() || !temperature->is_number() || code == current->end() || isDay == current->end())
        return std::nullopt;
    const auto codeValue = whole(*code);
    const auto isDayValue = whole(*isDay);
    const double now2m = temperature->get<double>();
    if (!codeValue || !isDayValue || !plausible(now2m)) return std::nullopt;

    // Both extremes start at the current temperature and keep it when the daily block is absent,
    // or when its first entry is missing, null or implausible.
    double high = now2m;
    double low = now2m;
    if (const auto daily = reply->find("daily"); daily != reply->end()) {
        if (!daily->is_object()) return std::nullopt;
        const auto highs = column<double>(*daily, "temperature_2m_max");
        const auto lows = column<double>(*daily, "temperature_2m_min");
        // Once the daily block is present, both lists must be readable; an empty list is fine, a
        // missing one fails the reply.
        if (!highs || !lows) return std::nullopt;
        if (!highs->empty() && highs->front() && plausible(*highs->front())) high = *highs->front();
        if (!lows->empty() && lows->front() && plausible(*lows->front())) low = *lows->front();
    }
    // Without an offset in the reply, the hours of the day are counted in UTC.
    std::int64_t offset = 0;
    if (const auto found = reply->find("utc_offset_seconds"); found != reply->end()) {
        const auto value = whole(*found);
        // No place on Earth is more than a day off UTC.
        if (!value || *value < -86400 || *value > 86400) return std::nullopt;
        offset = *value;
    }
    std::optional<Hourly> hourly;
    if (!readHourly(*reply, hourly)) return std::nullopt;
    return WeatherReport{
        now2m, high, low, *codeValue, *isDayValue != 0, now, std::string(place), hours(hourly, offset)};
}

}  // namespace skerrow::OpenMeteo
