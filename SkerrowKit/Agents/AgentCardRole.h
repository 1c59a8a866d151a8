#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <string>

namespace skerrow {

/// The role of one session's card in the sessions tab.
enum class AgentCardRole { attention, busy, calm };

namespace AgentCardRoles {

AgentCardRole role(AgentState state);
/// The card's upper-case label.
std::string label(AgentState state);
/// For a waiting session the label names what it waits for.
std::string label(const AgentSession& session);
/// Cards only when there is more than one session.
constexpr bool usesCards(int sessionCount) { return sessionCount > 1; }

}  // namespace AgentCardRoles
}  // namespace skerrow
