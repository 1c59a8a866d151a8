/*
 * Reduces a list of sessions to a count of working ones and a waiting flag, from which
 * WantedLevel::stars, given the usage as well, derives the result.
 */
#include "SkerrowKit/Agents/SessionStars.h"

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Design/WantedLevel.h"

#include <algorithm>

namespace skerrow::SessionStars {

int stars(const std::vector<AgentSession>& sessions, std::optional<double> usagePercent)
{
    const auto working = std::count_if(sessions.begin(), sessions.end(), [](const AgentSession& session) {
        return session.state == AgentState::working;
    });
    // One waiting session is enough; how many wait makes no difference. An empty list gives a
    // count of 0 and false.
    const bool needsYou = std::any_of(sessions.begin(), sessions.end(),
                                      [](const AgentSession& session) { return session.state == AgentState::waiting; });
    return WantedLevel::stars(static_cast<int>(working), needsYou, usagePercent);
}

}  // namespace skerrow::SessionStars
