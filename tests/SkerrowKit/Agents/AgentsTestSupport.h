#pragma once

#include "SkerrowKit/Agents/ClaudeHookEvent.h"

#include <map>
#include <optional>
#include <string>

namespace skerrow::test {

/// A hook event with only what a test names.
inline ClaudeHookEvent hookEvent(ClaudeHookEvent::Kind kind, std::string sessionID = "s1",
                                 std::optional<std::string> toolName = std::nullopt,
                                 std::map<std::string, std::string> toolInput = {})
{
    ClaudeHookEvent event;
    event.kind = kind;
    event.sessionID = std::move(sessionID);
    event.toolName = std::move(toolName);
    event.toolInput = std::move(toolInput);
    return event;
}

}  // namespace skerrow::test
