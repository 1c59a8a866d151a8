/*
 * Reads the JSON message of a hook into an AgentHookEvent and writes tool input back out as JSON.
 * parse() refuses a message without a known event name and an acceptable session id; other fields
 * are optional, and a value of the wrong type is treated as absent. Tool input is checked by
 * isWritable() both when it is stored and when it is written, so the two sides agree on what
 * counts as input.
 */
#include "SkerrowKit/Agents/AgentHookEvent.h"

#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace skerrow {
namespace {

// The order must match both Kind and allKinds: rawValue() uses the enumerator as an index here,
// and kindFromRawValue() uses the index found here in allKinds. A kind inserted in one list alone
// would shift the names.
constexpr std::array<std::string_view, 12> rawValues = {
    "SessionStart", "UserPromptSubmit", "PreToolUse", "PostToolUse", "PostToolUseFailure", "Notification",
    "Stop",         "SubagentStop",     "PreCompact", "SessionEnd",  "PermissionRequest",  "StopFailure",
};

/// An array or object whose numbers are all finite: what `json` writes.
bool isWritable(const nlohmann::json& value)
{
    if (!value.is_structured()) return false;
    // An explicit stack instead of recursion, so deeply nested input does not use up the call
    // stack. The pointers stay valid because the value is not changed during the walk.
    std::vector<const nlohmann::json*> pending{&value};
    while (!pending.empty()) {
        const nlohmann::json* next = pending.back();
        pending.pop_back();
        // Only floating-point numbers can be infinite or NaN, so integers need no check.
        if (next->is_number_float() && !std::isfinite(next->get<double>())) return false;
        if (next->is_structured()) {
            for (const auto& member : *next) pending.push_back(&member);
        }
    }
    return true;
}

std::optional<std::string> text(const nlohmann::json& object, std::string_view key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

std::string_view AgentHookEvent::rawValue(Kind kind) { return rawValues[static_cast<std::size_t>(kind)]; }

std::optional<AgentHookEvent::Kind> AgentHookEvent::kindFromRawValue(std::string_view raw)
{
    for (std::size_t index = 0; index < rawValues.size(); ++index) {
        if (rawValues[index] == raw) return allKinds[index];
    }
    return std::nullopt;
}

std::optional<AgentHookEvent> AgentHookEvent::parse(std::string_view bytes)
{
    // Deeper documents than the shared limit are refused there, as the agents' home platform does.
    const auto object = parseJSONObject(bytes);
    if (!object) return std::nullopt;

    const auto name = text(*object, "hook_event_name");
    const auto kind = name ? kindFromRawValue(*name) : std::nullopt;
    if (!kind) return std::nullopt;
    auto sessionID = text(*object, "session_id");
    // "vps:" names the sessions the remote bridge forwards; the local socket may never claim one.
    if (!sessionID || sessionID->empty() || sessionID->starts_with("vps:")) return std::nullopt;

    AgentHookEvent event;
    event.kind = *kind;
    event.sessionID = std::move(*sessionID);
    event.cwd = text(*object, "cwd").value_or("");
    event.toolName = text(*object, "tool_name");
    // Absent input leaves toolInput at its default null, the same state that unusable input ends
    // in.
    if (const auto input = object->find("tool_input"); input != object->end()) event.setToolInput(*input);
    event.message = text(*object, "message");
    event.terminalAppID = text(*object, terminalKey);
    // A path that fails validation leaves tty empty, but the event itself is still accepted.
    if (const auto tty = text(*object, ttyKey)) event.tty = TerminalJump::validTTY(*tty);
    event.entrypoint = text(*object, entrypointKey);
    event.toolUseID = text(*object, "tool_use_id");
    event.agentType = text(*object, "agent_type");
    // A "prompt" member on any other kind of event is ignored.
    if (event.kind == Kind::userPromptSubmit) event.prompt = text(*object, "prompt");
    event.permissionMode = text(*object, "permission_mode");
    event.notificationType = text(*object, "notification_type");
    event.agentID = text(*object, "agent_id");
    if (const auto response = object->find("tool_response"); response != object->end() && response->is_object()) {
        // The top-level "agent_id" wins; the response's "agentId" only fills the gap.
        if (!event.agentID) event.agentID = text(*response, "agentId");
        const auto async = response->find("isAsync");
        // Either sign is enough. "isAsync" must be a real boolean, so the text "true" does not
        // count, and its type is checked before get<bool>(), which throws on other types.
        event.launchedInBackground = (async != response->end() && async->is_boolean() && async->get<bool>()) ||
                                     text(*response, "status") == "async_launched";
    }
    return event;
}

void AgentHookEvent::setToolInput(const nlohmann::json& input)
{
    // Null marks missing input: json() writes it as empty text and inputText() finds no members in
    // it.
    toolInput = isWritable(input) ? input : nlohmann::json();
}

std::optional<std::string_view> AgentHookEvent::inputText(const nlohmann::json& input, std::string_view key)
{
    if (!input.is_object()) return std::nullopt;
    const auto found = input.find(key);
    if (found == input.end() || !found->is_string()) return std::nullopt;
    // The view points into the string held by `input`, so it must not outlive that value or a
    // change to it. For toolInputText() that means the event's own toolInput.
    return std::string_view(found->get_ref<const std::string&>());
}

std::string AgentHookEvent::json(const nlohmann::json& value, Layout layout)
{
    if (!isWritable(value)) return {};
    return layout == Layout::pretty ? prettyJSON(value) : compactJSON(value);
}

}  // namespace skerrow
