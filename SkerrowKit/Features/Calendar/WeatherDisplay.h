#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Calendar/WeatherReport.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string_view>

namespace skerrow {

/// Whether a report is worth showing as it ages: fresh for an hour, then with the time it was read, and not at
/// all after twelve hours.
namespace WeatherDisplay {

inline constexpr std::string_view activityID = "weather";

struct State {
    WeatherReport report;
    /// When the report is stale: the time it was read.
    std::optional<Date> staleSince;

    bool operator==(const State&) const = default;
};

/// Nothing without a report or for one too old; a report dated after `now` is fresh.
std::optional<State> state(const std::optional<WeatherReport>& report, Date now);

/// The closed island's weather: "22°" and "Recife: Nublado".
ActivityItem activity(const State& state);

}  // namespace WeatherDisplay
}  // namespace skerrow
