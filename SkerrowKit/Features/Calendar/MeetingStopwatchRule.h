#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Starts the stopwatch when a video meeting begins and pauses it when that meeting ends, never taking over a
/// stopwatch the user runs by hand and never starting one occurrence twice. Decides only; the caller acts.
class MeetingStopwatchRule {
public:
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

    /// What the rule reads of the stopwatch.
    struct Reading {
        /// Started and not reset since; stays true while paused.
        bool started = false;
        std::optional<std::string> label;
        bool isRunning = false;
    };

    static constexpr std::string_view enabledKey = "meetingStopwatch";
    /// How late after its start a meeting may still start the stopwatch.
    static constexpr double startWindow = 120;

    Action evaluate(const std::vector<CalendarEvent>& events, Date now, bool enabled, const Reading& stopwatch);
    /// The next moment an evaluation could answer otherwise: a linked meeting's start not handled yet, or the end
    /// of the rule's own run.
    std::optional<Date> nextWake(const std::vector<CalendarEvent>& events, Date now) const;

private:
    struct Owned {
        std::string title;
        Date end;
    };

    std::optional<CalendarEvent> current(const std::vector<CalendarEvent>& events, Date now) const;
    bool isLinkedMeeting(const CalendarEvent& event) const;

    std::set<std::string> m_started;
    std::optional<Owned> m_owned;
};

}  // namespace skerrow
