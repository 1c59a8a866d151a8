/*
 * Answers whether any agent session is recent enough to count as at work, and reduces a session
 * list to the few entries that decide it. Running hasActiveAgent on the witnesses gives the same
 * answer as on the full list, provided each state's test stays a plain upper bound on elapsed
 * time.
 */
#include "SkerrowKit/Agents/ActiveAgent.h"

#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"

#include <algorithm>

namespace skerrow {

bool hasActiveAgent(const std::vector<AgentSession>& sessions, Date now)
{
    return std::any_of(sessions.begin(), sessions.end(), [now](const AgentSession& session) {
        // A future update makes this negative, which passes either bound.
        const double elapsed = now - session.updatedAt;
        switch (session.state) {
        case AgentState::waiting: return elapsed < 1800;
        case AgentState::working: return elapsed < StayAwakeMode::workingStaleAfter;
        case AgentState::idle: return false;
        }
        return false;
    });
}

std::vector<AgentSession> activeAgentWitnesses(const std::vector<AgentSession>& sessions)
{
    // Each state's test is a bound on the time since the update, so the latest update of each state decides.
    const AgentSession* waiting = nullptr;
    const AgentSession* working = nullptr;
    for (const AgentSession& session : sessions) {
        const AgentSession** latest = session.state == AgentState::waiting   ? &waiting
                                      : session.state == AgentState::working ? &working
                                                                             : nullptr;
        // The strict comparison keeps the first of several sessions with equal times.
        if (latest && (!*latest || session.updatedAt > (*latest)->updatedAt)) *latest = &session;
    }
    std::vector<AgentSession> witnesses;
    for (const AgentSession* session : {waiting, working}) {
        // Copies the session, so the result does not depend on the caller's vector staying alive.
        if (session) witnesses.push_back(*session);
    }
    return witnesses;
}

}  // namespace skerrow
