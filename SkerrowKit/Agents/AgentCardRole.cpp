/*
 * Gives a session's card its role and label. Both start from the session's state, and the overload
 * taking a whole session refines the label of a waiting one by its wait reason.
 */
#include "SkerrowKit/Agents/AgentCardRole.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::AgentCardRoles {

AgentCardRole role(AgentState state)
{
    switch (state) {
    case AgentState::waiting: return AgentCardRole::attention;
    case AgentState::working: return AgentCardRole::busy;
    case AgentState::idle: return AgentCardRole::calm;
    }
    // Reached only by a value outside the named states; it gets the calm role.
    return AgentCardRole::calm;
}

std::string label(AgentState state)
{
    switch (state) {
    case AgentState::waiting: return L("PEDE VOCÊ");
    case AgentState::working: return L("TRABALHANDO");
    case AgentState::idle: return L("ESPERANDO");
    }
    return {};
}

std::string label(const AgentSession& session)
{
    // The wait reason is read only while waiting, so one left over from an earlier wait cannot
    // change another state's label.
    if (session.state != AgentState::waiting) return label(session.state);
    if (session.waitReason == WaitReason::approval) return L("PEDE APROVAÇÃO");
    if (session.waitReason == WaitReason::answer) return L("PEDE RESPOSTA");
    return L("PEDE VOCÊ");
}

}  // namespace skerrow::AgentCardRoles
