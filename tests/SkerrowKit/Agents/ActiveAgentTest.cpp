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
