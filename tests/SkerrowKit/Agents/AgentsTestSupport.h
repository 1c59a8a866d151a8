#pragma once

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Support/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow::test {

/// A hook event with only what a test names.
inline AgentHookEvent hookEvent(AgentHookEvent::Kind kind, std::string sessionID = "s1",
                                std::optional<std::string> toolName = std::nullopt,
                                const nlohmann::json& toolInput = nullptr)
{
    AgentHookEvent event;
    event.kind = kind;
    event.sessionID = std::move(sessionID);
    event.toolName = std::move(toolName);
    event.setToolInput(toolInput);
    return event;
}

/// The value the event reader makes of `text`: null for text that is no JSON.
inline nlohmann::json jsonValue(std::string_view text) { return parseJSON(text).value_or(nlohmann::json()); }

}  // namespace skerrow::test
