/*
 * Reads the two rate-limit windows out of a status-line JSON message and words them for display.
 * RateLimits::parse finds the "rate_limits" object and passes it to window() once per key, and
 * window() uses resetTime() for the renewal. Input of the wrong shape becomes an empty optional at
 * each of these steps. statusText() joins the windows that are present, while resetLabel() works
 * from two dates alone.
 */
#include "SkerrowKit/Features/Usage/RateLimits.h"

#include "SkerrowKit/Features/Usage/UsageRecord.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

/// Numbers above this are milliseconds since 1970, not seconds.
constexpr double millisecondsFrom = 10'000'000'000.0;

std::optional<Date> resetTime(const nlohmann::json& value)
{
    if (value.is_number()) {
        // A number of exactly 10,000,000,000 still counts as seconds; 1,700,000,000,000 is above
        // the bound and becomes 1,700,000,000 s.
        const double number = value.get<double>();
        return Date{number > millisecondsFrom ? number / 1000 : number};
    }
    if (value.is_string()) return UsageRecord::parseDate(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<RateLimits::Window> window(const nlohmann::json& limits, const char* key)
{
    const auto member = limits.find(key);
    if (member == limits.end() || !member->is_object()) return std::nullopt;
    const auto used = member->find("used_percentage");
    if (used == member->end() || !used->is_number()) return std::nullopt;
    RateLimits::Window result;
    result.usedPercentage = std::clamp(used->get<double>(), 0.0, 100.0);
    // An absent or unreadable renewal time does not cost the window: the percentage is kept and
    // resetsAt stays empty.
    if (const auto resets = member->find("resets_at"); resets != member->end()) result.resetsAt = resetTime(*resets);
    return result;
}

}  // namespace

std::optional<RateLimits> RateLimits::parse(std::string_view statusLine)
{
    const auto report = parseJSONObject(statusLine);
    if (!report) return std::nullopt;
    const auto limits = report->find("rate_limits");
    if (limits == report->end() || !limits->is_object()) return std::nullopt;
    RateLimits result{window(*limits, "five_hour"), window(*limits, "seven_day")};
    if (!result.fiveHour && !result.sevenDay) return std::nullopt;
    return result;
}

std::string RateLimits::statusText() const
{
    std::string text;
    const auto add = [&text](const char* label, const std::optional<Window>& window) {
        if (!window) return;
        // Tests the text so far, so a lone seven-day window gets no leading separator.
        if (!text.empty()) text += " · ";
        text += formatted("%s %lld%%", {label, static_cast<long long>(std::round(window->usedPercentage))});
    };
    add("5h", fiveHour);
    add("7d", sevenDay);
    return text;
}

std::string resetLabel(Date until, Date now, ResetWording wording)
{
    // Cut towards zero, not rounded: 7559 s is 125 min, worded as 2 h 5 min.
    const double minutesLeft = std::trunc((until - now) / 60);
    // A renewal already past has a negative minutesLeft, which takes the first branch below and
    // reads as 0 min.
    const long long minutes = std::max(0LL, static_cast<long long>(minutesLeft));
    const auto form = [wording](const char* resets, const char* renews, const char* bare) {
        switch (wording) {
        case ResetWording::resets: return resets;
        case ResetWording::renews: return renews;
        case ResetWording::bare: return bare;
        }
        return bare;
    };
    if (minutesLeft < 60) return L(form("reinicia em %ld min", "renova em %ld min", "em %ld min"), minutes);
    if (minutesLeft < 1440) {
        return L(form("reinicia em %ld h %ld min", "renova em %ld h %ld min", "em %ld h %ld min"), minutes / 60,
                 minutes % 60);
    }
    // From one day on the odd minutes are dropped: 1559 min reads as 1 d 1 h.
    return L(form("reinicia em %ld d %ld h", "renova em %ld d %ld h", "em %ld d %ld h"), minutes / 1440,
             (minutes % 1440) / 60);
}

}  // namespace skerrow
