/*
 * Checks how a session list and an optional number become a star count.
 */
#include "SkerrowKit/Agents/SessionStars.h"
#include "SkerrowKit/Agents/AgentSession.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(SessionStars, workingAndWaitingSessionsLightTheStars)
{
    std::vector<AgentSession> sessions(4);
    sessions[0].state = AgentState::working;
    sessions[1].state = AgentState::working;
    sessions[2].state = AgentState::waiting;
    sessions[3].state = AgentState::idle;
    // The second argument can raise the count, yet 99 yields no more than 5.
    EXPECT_EQ(SessionStars::stars(sessions, std::nullopt), 4);
    EXPECT_EQ(SessionStars::stars(sessions, 99), 5);
    EXPECT_EQ(SessionStars::stars({}, std::nullopt), 0);
}
