/*
 * Decides by age whether a report is shown, and turns a shown one into an activity.
 */
#include "SkerrowKit/Features/Calendar/WeatherDisplay.h"

#include "SkerrowKit/Features/Calendar/Weather.h"

namespace skerrow::WeatherDisplay {

std::optional<State> state(const std::optional<WeatherReport>& report, Date now)
{
    if (!report) return std::nullopt;
    const double age = now - report->fetchedAt;
    // Negated so that an age of NaN also hides the report. At 3599 seconds it is fresh, from 3600
    // it carries its reading time, and at 43200 it is gone.
    if (!(age < Weather::hideAfter)) return std::nullopt;
    return State{*report, age >= Weather::staleAfter ? std::optional(report->fetchedAt) : std::nullopt};
}

ActivityItem activity(const State& state)
{
    const WeatherReport& report = state.report;
    return ActivityItem(std::string(activityID), ActivityKind::weather, WeatherReport::degrees(report.temperature),
                        report.place + ": " + WeatherConditions::label(report.condition()),
                        std::string(report.symbol()), ActivityTone::warning);
}

}  // namespace skerrow::WeatherDisplay
