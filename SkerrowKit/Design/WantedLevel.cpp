/*
 * Reduces the sessions to a count of working ones and whether one waits, then leaves the star rule
 * to the header's overload.
 */
#include "SkerrowKit/Design/WantedLevel.h"

#include "SkerrowKit/Agents/AgentSession.h"

namespace skerrow::WantedLevel {

int stars(const std::vector<AgentSession>& sessions, std::optional<double> usagePercent)
{
    const auto working = std::count_if(sessions.begin(), sessions.end(),
                                       [](const AgentSession& session) { return session.state == AgentState::working; });
    const bool needsYou = std::any_of(sessions.begin(), sessions.end(),
                                      [](const AgentSession& session) { return session.state == AgentState::waiting; });
    // Two working agents and a waiting one give 2 + 2 = 4.
    return stars(static_cast<int>(working), needsYou, usagePercent);
}

}  // namespace skerrow::WantedLevel
