#pragma once

#include <string>

namespace skerrow {

/// What the meeting service asks of the stopwatch when a meeting starts or ends.
namespace MeetingStopwatchRule {

struct Action {
    enum class Kind { start, none, stop };

    Kind kind = Kind::none;
    /// The meeting's title, for `start`.
    std::string title;

    static Action start(std::string title) { return {Kind::start, std::move(title)}; }
    static Action none() { return {}; }
    static Action stop() { return {Kind::stop, {}}; }

    bool operator==(const Action&) const = default;
};

}  // namespace MeetingStopwatchRule
}  // namespace skerrow
