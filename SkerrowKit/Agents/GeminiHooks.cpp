/*
 * Converts one Gemini hook payload into the serialized event form shared between agents.
 * `hookEvent` looks the hook name up in a table, requires a session id, and builds the event with
 * the "gemini-" prefix that `isGemini` later tests for. Tool details and the notification message
 * are added afterwards, where they apply. The lookup tables are built on first use and only read
 * from then on.
 */
#include "SkerrowKit/Agents/GeminiHooks.h"

#include "SkerrowKit/Agents/HookPayload.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <map>

namespace skerrow::GeminiHooks {
namespace {

using nlohmann::json;
using Kind = AgentHookEvent::Kind;

// The keys are the same eight names as `GeminiHooks::events`; keep the two in step, since an
// installed hook missing here would run and have its payload dropped.
const std::map<std::string_view, Kind>& kinds()
{
    static const std::map<std::string_view, Kind> table = {
        {"SessionStart", Kind::sessionStart},    {"SessionEnd", Kind::sessionEnd},
        {"BeforeAgent", Kind::userPromptSubmit}, {"AfterAgent", Kind::stop},
        {"BeforeTool", Kind::preToolUse},        {"AfterTool", Kind::postToolUse},
        {"PreCompress", Kind::preCompact},       {"Notification", Kind::notification},
    };
    return table;
}

// Gemini's tool names on the left, shared ones on the right; several may share a target, as
// `read_file` and `read_many_files` both become "Read".
const HookPayload::ToolNames& tools()
{
    static const HookPayload::ToolNames table = {
        {"run_shell_command", "Bash"},
        {"write_file", "Write"},
        {"replace", "Edit"},
        {"read_file", "Read"},
        {"read_many_files", "Read"},
        {"web_fetch", "WebFetch"},
        {"google_web_search", "WebSearch"},
        {"glob", "Glob"},
        {"search_file_content", "Grep"},
        {"grep_search", "Grep"},
        {"list_directory", "LS"},
    };
    return table;
}

}  // namespace

bool isGemini(std::string_view sessionID) { return sessionID.starts_with(sessionPrefix); }

std::optional<std::string> hookEvent(std::string_view payload)
{
    const auto root = parseJSONObject(payload);
    if (!root) return std::nullopt;
    const std::string* name = HookPayload::text(*root, "hook_event_name");
    // The end iterator stands for both a missing name and an unknown one, so a single test refuses
    // both.
    const auto kind = name ? kinds().find(*name) : kinds().end();
    if (kind == kinds().end()) return std::nullopt;
    // Gemini asks before every model request whether to compress, and its own threshold decides later: only a
    // compression the user asked for is sure to happen.
    if (kind->second == Kind::preCompact) {
        const std::string* trigger = HookPayload::text(*root, "trigger");
        // A missing trigger is treated like an automatic one: no event.
        if (!trigger || *trigger != "manual") return std::nullopt;
    }
    const std::string* session = HookPayload::text(*root, "session_id");
    const auto id = session ? HookPayload::lenientID(*session) : std::nullopt;
    if (!id) return std::nullopt;
    const std::string* cwd = HookPayload::text(*root, "cwd");
    // The folder is optional, unlike the session id: without "cwd" the event carries an empty one.
    json event = HookPayload::event(kind->second, sessionPrefix, *id, cwd ? *cwd : std::string());

    if (const std::string* toolName = HookPayload::text(*root, "tool_name")) {
        const auto input = root->find("tool_input");
        // Without an input object the tool's name is still recorded, with null for both the
        // command and the file path.
        const bool object = input != root->end() && input->is_object();
        HookPayload::setTool(event, tools(), *toolName, object ? HookPayload::text(*input, "command") : nullptr,
                             object ? HookPayload::text(*input, "file_path") : nullptr, /*wholeUnknownName=*/true);
    }
    if (kind->second == Kind::notification) HookPayload::setMessage(event, *root);
    return HookPayload::serialized(event);
}

}  // namespace skerrow::GeminiHooks
