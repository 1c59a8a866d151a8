#include "SkerrowKit/Agents/ActiveAgent.h"

#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"

#include <algorithm>

namespace skerrow {

bool hasActiveAgent(const std::vector<AgentSession>& sessions, Date now)
{
    return std::any_of(sessions.begin(), sessions.end(), [now](const AgentSession& session) {
        const double elapsed = now - session.updatedAt;
        switch (session.state) {
        case AgentState::waiting: return elapsed < 1800;
        case AgentState::working: return elapsed < StayAwakeMode::workingStaleAfter;
        case AgentState::idle: return false;
        }
        return false;
    });
}

}  // namespace skerrow
