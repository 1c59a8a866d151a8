#pragma once

#include "SkerrowKit/Agents/AgentHookEvent.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// What the converters of the other agents' payloads share: the id rules, the cuts that keep a message small and
/// the shape of the event they all write. Pure; any thread.
namespace HookPayload {

/// In characters.
inline constexpr std::size_t maxID = 80;
inline constexpr std::size_t maxToolName = 60;
inline constexpr std::size_t maxToolInput = 500;
inline constexpr std::size_t maxMessage = 300;

/// The id as it stands when every character is an ASCII letter, an ASCII digit, "-" or one of `alsoAllowed`;
/// nothing when it is empty or holds anything else (such an id is refused, not cleaned).
std::optional<std::string> strictID(std::string_view raw, std::string_view alsoAllowed = "");
/// The characters that are letters or numbers of any script (by their first scalar) or "-", the others dropped;
/// nothing when none is left.
std::optional<std::string> lenientID(std::string_view raw);

/// The first `count` characters.
std::string cut(std::string_view text, std::size_t count);

/// A text member of an object; nothing when it is missing or of another type.
const std::string* text(const nlohmann::json& object, std::string_view key);

/// The event every converter starts from: its kind, `prefix` and the first 80 characters of `id`, and the folder.
nlohmann::json event(AgentHookEvent::Kind kind, std::string_view prefix, std::string_view id, std::string_view cwd);

/// An agent's tool names to the shared ones.
using ToolNames = std::map<std::string_view, std::string_view>;

/// "tool_name": the shared name of the agent's `tool`, else its own name cut to 60 characters (whole with
/// `wholeUnknownName`). "tool_input", cut to 500 characters: the command of a tool whose shared name is "Bash",
/// else the file path; left out when neither applies.
void setTool(nlohmann::json& event, const ToolNames& names, const std::string& tool, const std::string* command,
             const std::string* filePath, bool wholeUnknownName = false);

/// "message": the payload's text "message" cut to 300 characters, when there is one.
void setMessage(nlohmann::json& event, const nlohmann::json& payload);

/// Compact JSON; nothing when the writer fails.
std::optional<std::string> serialized(const nlohmann::json& event);

}  // namespace HookPayload
}  // namespace skerrow
