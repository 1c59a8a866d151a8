#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Support/Date.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skerrow {

/// One short island notice about an agent's turn.
struct AgentAlert {
    enum class Kind { finished, failed, needsYou };

    /// Lifetime of the alert's activity, in seconds.
    static constexpr TimeInterval duration = 4.0;

    Kind kind = Kind::finished;
    std::string sessionID;
    /// The title shown for the session.
    std::string project;
    std::optional<std::string> terminalAppID;
    /// Only on a finished alert of a turn whose start is known.
    std::optional<TimeInterval> turnDuration;

    std::string text() const;
    std::string symbol() const;
    ActivityTone tone() const;
    /// The island activity "alert-<session id>", so a newer alert of a session replaces the older one.
    ActivityItem activity(Date now) const;

    bool operator==(const AgentAlert&) const = default;
};

/// The user's switches for the alerts.
struct AgentAlertSettings {
    static constexpr std::string_view finishedKey = "alertFinished";
    static constexpr std::string_view failedKey = "alertFailed";
    static constexpr std::string_view needsYouKey = "alertNeedsYou";
    static constexpr std::string_view minimumTurnKey = "alertMinimumTurn";
    static constexpr std::array<double, 4> minimumTurnOptions = {0, 10, 30, 60};

    bool finished = true;
    bool failed = true;
    bool needsYou = true;
    /// Seconds a turn must last before it earns a finished alert.
    TimeInterval minimumTurn = 10;

    AgentAlertSettings() = default;
    /// From the stored preference values as they are: a switch that is not a Bool is on, and a minimum turn that is
    /// not exactly one of the options is 10.
    AgentAlertSettings(const std::optional<nlohmann::json>& finished, const std::optional<nlohmann::json>& failed,
                       const std::optional<nlohmann::json>& needsYou, const std::optional<nlohmann::json>& minimumTurn);

    /// "Sempre", "10 s", "1 min".
    static std::string minimumTurnTitle(TimeInterval seconds);

    bool operator==(const AgentAlertSettings&) const = default;
};

/// Follows each session's turn and decides which event deserves an alert: at most one per wait.
class AgentAlertTracker {
public:
    /// Updates the turn of the event's session; the alert to show, if any. Fed every event before the board.
    std::optional<AgentAlert> apply(const AgentHookEvent& event, Date now, const AgentAlertSettings& settings,
                                    const std::optional<std::string>& frontmostBundleID);
    /// Forgets the sessions that are no longer listed.
    void prune(const std::set<std::string>& keeping);
    /// Forgets one session that is no longer listed.
    void forget(const std::string& sessionID) { m_turns.erase(sessionID); }
    std::size_t trackedCount() const { return m_turns.size(); }

    bool operator==(const AgentAlertTracker&) const = default;

private:
    struct Turn {
        /// Absent while no turn is open.
        std::optional<Date> startedAt;
        bool lastToolFailed = false;
        /// The user was already told about the current wait.
        bool notified = false;
        /// The title of the last prompt; it outlives the turn.
        std::optional<std::string> prompt;
        bool operator==(const Turn&) const = default;
    };

    std::map<std::string, Turn> m_turns;
};

}  // namespace skerrow
