#pragma once

#include <string>

namespace skerrow {

/// What an agent session is doing; a smaller state needs the user more.
enum class AgentState { waiting = 0, working = 1, idle = 2 };

/// One agent session. Holds only what the island model reads so far; the session board fills in the rest.
struct AgentSession {
    std::string id;
    AgentState state = AgentState::idle;

    bool operator==(const AgentSession&) const = default;
};

}  // namespace skerrow
