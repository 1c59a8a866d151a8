#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The most urgent state over all sessions: someone waits, someone works, or someone has just finished.
struct AgentIndicator {
    enum class State { waiting, working, ready };

    /// Seconds a session counts as just finished.
    static constexpr TimeInterval readyFor = 8.0;

    State state = State::working;
    /// Sessions that are waiting, working or ready.
    int count = 0;
    /// Waiting sessions; 0 unless the state is `waiting`.
    int waiting = 0;
    /// Only for `ready`: when the last session stops counting as just finished.
    std::optional<Date> expires;

    /// Nothing when no session waits, works or has just finished.
    static std::optional<AgentIndicator> make(const std::vector<AgentSession>& sessions, Date now);

    /// "3 sessões · 1 esperando você".
    std::string summary() const;
    ActivityTone tone() const;
    /// The island activity "agents".
    ActivityItem activity() const;

    bool operator==(const AgentIndicator&) const = default;
};

}  // namespace skerrow
