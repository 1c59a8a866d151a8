#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <vector>

namespace skerrow {

/// Whether a coding agent counts as at work, for stay-awake: one waiting less than 30 minutes since its last
/// update, or working less than three hours since it (a session dated in the future counts).
bool hasActiveAgent(const std::vector<AgentSession>& sessions, Date now);
/// All that `hasActiveAgent` reads of the sessions at any time: the latest waiting one and the latest working one.
std::vector<AgentSession> activeAgentWitnesses(const std::vector<AgentSession>& sessions);

}  // namespace skerrow
