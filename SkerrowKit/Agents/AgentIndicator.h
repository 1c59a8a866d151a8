#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Island/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <vector>

namespace skerrow {

/// The agents' activity of the closed island, when some session deserves one.
struct AgentIndicator {
    /// Id "agents".
    ActivityItem activity;

    /// Nothing until the indicator learns its rules.
    static std::optional<AgentIndicator> make(const std::vector<AgentSession>& sessions, Date now);

    bool operator==(const AgentIndicator&) const = default;
};

}  // namespace skerrow
