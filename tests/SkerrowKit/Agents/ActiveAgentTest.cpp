/*
 * Checks when a list of sessions counts as having an active agent, and that a short list of
 * witnesses gives the same answer as the full one as time passes. Both tests build sessions from a
 * state and an age in seconds.
 */
#include "SkerrowKit/Agents/ActiveAgent.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(ActiveAgent, waitingHalfAnHourWorkingThreeHours)
{
    const Date now{1700000000};
    const auto session = [&](AgentState state, double ago) {
        AgentSession made;
        made.state = state;
        made.updatedAt = now - ago;
        return made;
    };
    struct Row {
        AgentState state;
        double ago;
        bool active;
    };
    // The limits are exclusive: waiting ends at 1800 seconds and working at 10800. An update 60
    // seconds in the future still counts as active.
    const Row rows[] = {
        {AgentState::waiting, 1799, true},   {AgentState::waiting, 1800, false}, {AgentState::working, 10799, true},
        {AgentState::working, 10800, false}, {AgentState::idle, 0, false},       {AgentState::working, -60, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(hasActiveAgent({session(row.state, row.ago)}, now), row.active) << row.ago;
    }
    EXPECT_FALSE(hasActiveAgent({}, now));
    EXPECT_TRUE(hasActiveAgent({session(AgentState::idle, 0), session(AgentState::waiting, 10)}, now));
}

TEST(ActiveAgent, witnessesDecideAsTheWholeListDoesAtAnyLaterTime)
{
    const Date now{1700000000};
    const auto session = [&](AgentState state, double ago) {
        AgentSession made;
        made.state = state;
        made.updatedAt = now - ago;
        return made;
    };
    const std::vector<AgentSession> sessions = {
        session(AgentState::waiting, 2000), session(AgentState::waiting, 100),  session(AgentState::idle, 0),
        session(AgentState::working, 9000), session(AgentState::working, 5000),
    };
    // One session per state that can be active is enough, the latest updated: waiting at 100
    // seconds and working at 5000. Older ones expire sooner, so they cannot change the answer.
    const auto witnesses = activeAgentWitnesses(sessions);
    EXPECT_EQ(witnesses.size(), 2u);
    // The times lie on both sides of each expiry: 100 + 1700 reaches 1800 for waiting, and 5000 +
    // 5800 reaches 10800 for working.
    for (const double later : {0.0, 1699.0, 1700.0, 5799.0, 5800.0, 20000.0}) {
        EXPECT_EQ(hasActiveAgent(witnesses, now + later), hasActiveAgent(sessions, now + later)) << later;
    }
    EXPECT_TRUE(activeAgentWitnesses({session(AgentState::idle, 0)}).empty());
}
