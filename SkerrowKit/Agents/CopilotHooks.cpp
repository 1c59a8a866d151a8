/*
 * Writes Copilot's hook file, recognises it when read back, and turns a hook's payload into the
 * shared event. `configFile` gives each hook the helper's path, the flag and the event's name, and
 * `isOurs`, `namedHelper` and `isUpToDate` judge file bytes by those same marks. The event name in
 * the arguments is what `hookEvent` expects as `name`: it looks up the kind, parses the payload,
 * checks the ids, settles which session the event belongs to, adds the tool's fields and
 * serializes the result. Nothing is kept between calls except constant lookup tables.
 */
#include "SkerrowKit/Agents/CopilotHooks.h"

#include "SkerrowKit/Agents/CodexNotify.h"
#include "SkerrowKit/Agents/HookPayload.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace skerrow::CopilotHooks {
namespace {

using nlohmann::json;
using Kind = AgentHookEvent::Kind;

/// Where our helper lies beside the app; any folder counts.
constexpr std::string_view helperSuffix = "/brimlet-hook";

// Must cover each name in `events`: a name listed there but not here would be installed as a hook,
// and `hookEvent` would then drop its payloads.
const std::map<std::string_view, Kind>& kinds()
{
    static const std::map<std::string_view, Kind> table = {
        {"sessionStart", Kind::sessionStart},
        {"sessionEnd", Kind::sessionEnd},
        {"userPromptSubmitted", Kind::userPromptSubmit},
        {"agentStop", Kind::stop},
        {"preToolUse", Kind::preToolUse},
        {"postToolUse", Kind::postToolUse},
        {"postToolUseFailure", Kind::postToolUseFailure},
        {"preCompact", Kind::preCompact},
        {"notification", Kind::notification},
        {"subagentStop", Kind::subagentStop},
    };
    return table;
}

// Copilot's tool names on the left, the shared ones on the right. `hookEvent` recognises a task by
// the left-hand name, so renaming on the right does not affect `setTask`.
const HookPayload::ToolNames& tools()
{
    static const HookPayload::ToolNames table = {
        {"bash", "Bash"}, {"shell", "Bash"}, {"edit", "Edit"},          {"create", "Write"}, {"view", "Read"},
        {"glob", "Glob"}, {"grep", "Grep"},  {"web_fetch", "WebFetch"}, {"task", "Task"},
    };
    return table;
}

// Asks for the env marker, the flag as first argument and the helper's file name together. "type"
// and "timeoutSec" are not looked at, so a file with another timeout is still ours.
// "/opt/x/brimlet-hook" passes as "exec", while a bare "brimlet-hook" fails for want of the slash.
bool isOurHook(const json& hook)
{
    if (!hook.is_object()) return false;
    const auto env = hook.find("env");
    if (env == hook.end() || !env->is_object() ||
        !std::all_of(env->begin(), env->end(), [](const json& v) { return v.is_string(); })) {
        return false;
    }
    const std::string* marker = HookPayload::text(*env, "BRIMLET_HOOK");
    const auto args = hook.find("args");
    const std::string* exec = HookPayload::text(hook, "exec");
    // The order matters: `args` is compared with `end()` before it is dereferenced, and found
    // non-empty before `front()` is read.
    return marker && *marker == "1" && args != hook.end() && args->is_array() && !args->empty() &&
           std::all_of(args->begin(), args->end(), [](const json& v) { return v.is_string(); }) &&
           args->front() == flag && exec && exec->ends_with(helperSuffix);
}

/// The tool's arguments: an object, or the JSON text of one.
std::optional<json> toolArguments(const json& payload)
{
    // Whatever is neither text nor object, an array or a number for instance, counts as no
    // arguments; the event is still made, only without command and file.
    const auto args = payload.find("toolArgs");
    if (args == payload.end()) return std::nullopt;
    if (args->is_string()) return parseJSONObject(args->get_ref<const std::string&>());
    if (args->is_object()) return *args;
    return std::nullopt;
}

/// Copilot gives a task no id of its own; its arguments, the same before and after it runs, stand for one.
std::string taskID(const json& arguments) { return "copilot-task-" + CodexNotify::fnv1a(arguments.dump()); }

/// A task's tool input: what the subagent was asked to do and the kind of agent that does it.
void setTask(json& event, const json& arguments)
{
    // `dump` writes object keys in sorted order, so the id depends on the arguments' content and
    // not on the order Copilot sent the keys in. That lets the events before and after the run
    // meet under one id.
    event["tool_use_id"] = taskID(arguments);
    json input = json::object();
    if (const std::string* description = HookPayload::text(arguments, "description")) {
        input["description"] = HookPayload::cut(*description, HookPayload::maxToolInput);
    }
    if (const std::string* type = HookPayload::text(arguments, "agent_type")) {
        input["subagent_type"] = HookPayload::cut(*type, HookPayload::maxToolName);
    }
    event["tool_input"] = std::move(input);
}

}  // namespace

// `binaryPath` has to end in "/brimlet-hook", or `isOurs` will not know the file again. For
// "/x/brimlet-hook" the "agentStop" hook gets that path as "exec" and ["--copilot", "agentStop"]
// as "args".
std::string configFile(std::string_view binaryPath)
{
    json hooks = json::object();
    for (std::string_view event : events) {
        hooks[std::string(event)] = json::array({{
            {"type", "command"},
            {"exec", binaryPath},
            {"args", json::array({flag, event})},
            {"timeoutSec", 5},
            {"env", {{"BRIMLET_HOOK", "1"}}},
        }});
    }
    // A failure while writing the text reaches the caller as an empty string, not as an exception.
    try {
        return prettyJSON({{"version", 1}, {"hooks", std::move(hooks)}});
    } catch (...) {
        return {};
    }
}

// All or nothing: a single hook that is not ours makes the whole file foreign. The checks for
// emptiness are needed because `all_of` is true for an empty range, so "hooks": {} would otherwise
// pass.
bool isOurs(const std::optional<std::string>& bytes)
{
    const auto root = bytes ? parseJSONObject(*bytes) : std::nullopt;
    if (!root) return false;
    const auto hooks = root->find("hooks");
    if (hooks == root->end() || !hooks->is_object() || hooks->empty()) return false;
    return std::all_of(hooks->begin(), hooks->end(), [](const json& list) {
        return list.is_array() && !list.empty() && std::all_of(list.begin(), list.end(), isOurHook);
    });
}

std::optional<std::string> namedHelper(const std::optional<std::string>& bytes)
{
    // Once this holds, the bytes, the "hooks" object and an "exec" in each hook are known to
    // exist, which is why the lines below use them unchecked. The closing return only satisfies
    // the compiler.
    if (!isOurs(bytes)) return std::nullopt;
    const auto root = parseJSONObject(*bytes);
    for (const json& list : root->at("hooks")) {
        for (const json& hook : list) {
            if (const std::string* exec = HookPayload::text(hook, "exec")) return *exec;
        }
    }
    return std::nullopt;
}

bool isUpToDate(const std::optional<std::string>& bytes, std::string_view binaryPath)
{
    // Parsed values are compared, so spacing and key order do not count, but a different path,
    // timeout or set of events does. A file can therefore be ours and still out of date.
    const auto current = bytes ? parseJSON(*bytes) : std::nullopt;
    const auto expected = parseJSON(configFile(binaryPath));
    return current && expected && *current == *expected;
}

std::optional<std::string> hookEvent(std::string_view name, std::string_view payload)
{
    const auto kind = kinds().find(name);
    // The size is tested before parsing, so an oversized payload costs no parse; exactly
    // `maxPayload` bytes still pass.
    if (kind == kinds().end() || payload.size() > maxPayload) return std::nullopt;
    const auto root = parseJSONObject(payload);
    if (!root) return std::nullopt;
    const std::string* session = HookPayload::text(*root, "sessionId");
    const auto id = session ? HookPayload::strictID(*session) : std::nullopt;
    if (!id) return std::nullopt;
    const std::string* cwd = HookPayload::text(*root, "cwd");
    // A subagent's events carry its own session id: they belong to its parent's session, as Claude Code's do. Its
    // own turn is told by the parent's task tool and subagent stop, so it makes no session of its own.
    const std::string* parent = HookPayload::text(*root, "parentAgentId");
    const auto parentID = parent ? HookPayload::strictID(*parent) : std::nullopt;
    // A parent id that is malformed or equals the session's own id is ignored, and the event stays
    // with its own session. With session "a1" and parent "p9" it is filed under "p9".
    const bool inSubagent = parentID && *parentID != *id;
    // Tool, notification and subagent stop events go on to the parent. The other five kinds are
    // dropped, since under the parent's id a subagent's stop or session end would read as the
    // parent's own.
    if (inSubagent && kind->second != Kind::preToolUse && kind->second != Kind::postToolUse &&
        kind->second != Kind::postToolUseFailure && kind->second != Kind::notification &&
        kind->second != Kind::subagentStop) {
        return std::nullopt;
    }
    json event = HookPayload::event(kind->second, sessionPrefix, inSubagent ? *parentID : *id,
                                    cwd ? *cwd : std::string());
    // Unlike the session id, a missing or malformed agent id does not cost the event; the field is
    // just left out.
    if (const std::string* agent = HookPayload::text(*root, "agentId"); agent && HookPayload::strictID(*agent)) {
        event["agent_id"] = HookPayload::cut(*agent, HookPayload::maxID);
    }
    if (const std::string* type = HookPayload::text(*root, "agentType")) {
        event["agent_type"] = HookPayload::cut(*type, HookPayload::maxToolName);
    }

    if (const std::string* toolName = HookPayload::text(*root, "toolName")) {
        // `command` and `file` point into this value, so it has to outlive the call to `setTool`.
        const auto arguments = toolArguments(*root);
        const std::string* command = arguments ? HookPayload::text(*arguments, "command") : nullptr;
        // "path" when it is there at all, of whatever type; "file_path" only without it.
        const std::string* file = !arguments                    ? nullptr
                                  : arguments->contains("path") ? HookPayload::text(*arguments, "path")
                                                                : HookPayload::text(*arguments, "file_path");
        HookPayload::setTool(event, tools(), *toolName, command, file);
        // Runs after `setTool`, so the id and input it assigns stand whatever was written before.
        if (*toolName == "task" && arguments) setTask(event, *arguments);
    }
    if (kind->second == AgentHookEvent::Kind::notification) HookPayload::setMessage(event, *root);
    return HookPayload::serialized(event);
}

bool isCopilot(std::string_view sessionID) { return sessionID.starts_with(sessionPrefix); }

}  // namespace skerrow::CopilotHooks
