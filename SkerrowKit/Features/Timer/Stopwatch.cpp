/*
 * Measures elapsed time as a stored sum plus the span since the latest start, and converts that
 * state to an activity and to JSON. Starting opens a span and pausing folds it into the sum. Laps
 * store the elapsed total, so a split is the difference from the lap before. Time is passed in by
 * the caller, so nothing here has to tick.
 */
#include "SkerrowKit/Features/Timer/Stopwatch.h"

#include "SkerrowKit/Features/Timer/CountdownTimer.h"
#include "SkerrowKit/Support/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace skerrow {

TimeInterval Stopwatch::elapsed(Date now) const
{
    if (!runningSince) return accumulated;
    // With 40 accumulated and a start at 100, a now of 130 gives 70, while a now of 90 gives 40.
    return accumulated + std::max(now - *runningSince, 0.0);
}

TimeInterval Stopwatch::currentLap(Date now) const { return elapsed(now) - (laps.empty() ? 0.0 : laps.back().total); }

void Stopwatch::start(Date now, std::optional<std::string> newLabel)
{
    if (isRunning()) return;
    // Tested before started is set below; in the other order the label would never be taken.
    if (!started) label = std::move(newLabel);
    started = true;
    runningSince = now;
}

void Stopwatch::pause(Date now)
{
    if (!isRunning()) return;
    // The sum is taken while runningSince is still set, because elapsed reads it; clearing first
    // would lose the span.
    accumulated = elapsed(now);
    runningSince.reset();
}

void Stopwatch::lap(Date now)
{
    if (!isRunning()) return;
    const TimeInterval total = elapsed(now);
    const TimeInterval previous = laps.empty() ? 0.0 : laps.back().total;
    // Laps taken at 30 and 50 get splits of 30 and 20.
    laps.push_back({static_cast<int>(laps.size()) + 1, total - previous, total});
}

void Stopwatch::reset() { *this = Stopwatch(); }

std::optional<Stopwatch::Mark> Stopwatch::mark(const Lap& lap) const
{
    if (laps.size() < 2) return std::nullopt;
    const auto [low, high] = std::minmax_element(laps.begin(), laps.end(),
                                                 [](const Lap& a, const Lap& b) { return a.split < b.split; });
    if (low->split == high->split) return std::nullopt;
    // Compared by value rather than position, so ties share a mark: with splits 10, 10 and 14,
    // both tens are fastest.
    if (lap.split == low->split) return Mark::fastest;
    if (lap.split == high->split) return Mark::slowest;
    return std::nullopt;
}

std::string Stopwatch::format(TimeInterval seconds)
{
    const double value = std::isnan(seconds) || seconds < 0 ? 0.0 : seconds;
    return CountdownTimer::clockText(static_cast<std::int64_t>(std::trunc(value)));
}

std::optional<ActivityItem> Stopwatch::activity(Date now) const
{
    if (isIdle()) return std::nullopt;
    const bool running = isRunning();
    std::string detail = !running ? L("Pausado") : label ? *label : L("Cronômetro");
    return ActivityItem(std::string(CountdownTimer::activityID), ActivityKind::timerRunning, format(elapsed(now)),
                        std::move(detail), "stopwatch", running ? ActivityTone::timer : ActivityTone::neutral);
}

void to_json(nlohmann::json& json, const Stopwatch& stopwatch)
{
    json = nlohmann::json::object();
    json["accumulated"] = stopwatch.accumulated;
    // The optional keys are written only when there is a value, and from_json reads a missing key
    // as none.
    if (stopwatch.runningSince) json["runningSince"] = stopwatch.runningSince->sinceReference();
    auto laps = nlohmann::json::array();
    for (const auto& lap : stopwatch.laps) {
        laps.push_back({{"number", lap.number}, {"split", lap.split}, {"total", lap.total}});
    }
    json["laps"] = std::move(laps);
    json["started"] = stopwatch.started;
    if (stopwatch.label) json["label"] = *stopwatch.label;
}

namespace {

double number(const nlohmann::json& json, const char* key)
{
    const auto& value = json.at(key);
    if (!value.is_number())
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not a number", &value);
    return value.get<double>();
}

}  // namespace

void from_json(const nlohmann::json& json, Stopwatch& stopwatch)
{
    Stopwatch read;
    read.accumulated = number(json, "accumulated");
    if (json.contains("runningSince")) read.runningSince = Date::fromReference(number(json, "runningSince"));
    const auto& laps = json.at("laps");
    if (!laps.is_array()) throw nlohmann::json::type_error::create(302, "laps is not an array", &laps);
    for (const auto& lap : laps) {
        const auto& count = lap.at("number");
        // get<int> alone would turn 1.5 or true into 1, so the type is checked first.
        if (!count.is_number_integer())
            throw nlohmann::json::type_error::create(302, "number is not an integer", &count);
        read.laps.push_back({count.get<int>(), number(lap, "split"), number(lap, "total")});
    }
    read.started = json.at("started").get<bool>();
    if (json.contains("label")) read.label = json.at("label").get<std::string>();
    // Assigned only after every read has succeeded, so a throw leaves the caller's stopwatch as it
    // was.
    stopwatch = std::move(read);
}

namespace TimerModes {

std::string_view rawValue(TimerMode mode) { return mode == TimerMode::timer ? "timer" : "stopwatch"; }

std::optional<TimerMode> fromRawValue(std::string_view raw)
{
    for (const TimerMode mode : all) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

}  // namespace TimerModes

}  // namespace skerrow
