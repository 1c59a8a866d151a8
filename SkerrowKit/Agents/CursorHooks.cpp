/*
 * Converts Cursor's hook payloads into the shared event and edits our entries in a hooks file that
 * other tools use too. Because the file is shared, ownership is decided entry by entry through
 * `isOurEntry`, on which the queries about installed entries and the removal rest. `install` and
 * `uninstall` follow one path: parse the bytes, refuse shapes they do not know, take our entries
 * out, and write the whole text again; `install` puts fresh entries in before writing. No file is
 * touched here, as bytes come in and text goes out.
 */
#include "SkerrowKit/Agents/CursorHooks.h"

#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Agents/HookPayload.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/ShellQuote.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace skerrow {
namespace {

using ClaudeHookSettings::isArrayOfObjects;
using ClaudeHookSettings::written;
using nlohmann::json;
using Kind = AgentHookEvent::Kind;

// Holds the same seven names as `events`, and the two must change together: an installed hook
// without a kind here would run the helper and yield no event.
const std::map<std::string_view, Kind>& kinds()
{
    static const std::map<std::string_view, Kind> table = {
        {"sessionStart", Kind::sessionStart},
        {"sessionEnd", Kind::sessionEnd},
        {"stop", Kind::stop},
        {"postToolUse", Kind::postToolUse},
        {"postToolUseFailure", Kind::postToolUseFailure},
        {"preCompact", Kind::preCompact},
        {"subagentStop", Kind::subagentStop},
    };
    return table;
}

const HookPayload::ToolNames& tools()
{
    static const HookPayload::ToolNames table = {
        {"Shell", "Bash"},  {"Read", "Read"}, {"Write", "Write"}, {"Edit", "Edit"},
        {"Delete", "Edit"}, {"Grep", "Grep"}, {"Glob", "Glob"},   {"Task", "Task"},
    };
    return table;
}

// Looks for the marks anywhere in the command, so entries with an older path or a different tail
// are still found and replaced. The spaces around the flag keep a longer option such as
// "--cursor-x" from matching; `command` must go on writing one on each side.
bool isOurEntry(const json& entry)
{
    const std::string* command = HookPayload::text(entry, "command");
    return command && command->find(ClaudeHookSettings::marker) != std::string::npos &&
           command->find(" " + std::string(CursorHooks::flag) + " ") != std::string::npos;
}

/// The folder: "cwd" when it is a non-empty text, else the first workspace root.
std::string folder(const json& payload)
{
    // An empty "cwd" falls through to the roots: "" with ["/a", "/b"] gives "/a". Although only
    // the first root is used, one that is no text spoils the whole list and the folder stays
    // empty.
    if (const std::string* cwd = HookPayload::text(payload, "cwd"); cwd && !cwd->empty()) return *cwd;
    const auto roots = payload.find("workspace_roots");
    if (roots != payload.end() && roots->is_array() && !roots->empty() &&
        std::all_of(roots->begin(), roots->end(), [](const json& v) { return v.is_string(); })) {
        return roots->front().get<std::string>();
    }
    return {};
}

}  // namespace

bool CursorHooks::isCursor(std::string_view sessionID) { return sessionID.starts_with(sessionPrefix); }

std::optional<std::string> CursorHooks::hookEvent(std::string_view payload)
{
    if (payload.size() > maxPayload) return std::nullopt;
    const auto root = parseJSONObject(payload);
    if (!root) return std::nullopt;
    const std::string* name = HookPayload::text(*root, "hook_event_name");
    // `end()` stands for both a missing name and an unknown one, so the single test below covers
    // the two.
    const auto kind = name ? kinds().find(*name) : kinds().end();
    if (kind == kinds().end()) return std::nullopt;
    // The conversation's id stands in only when there is no session id at all.
    const std::string* raw = HookPayload::text(*root, root->contains("session_id") ? "session_id" : "conversation_id");
    const auto id = raw ? HookPayload::strictID(*raw) : std::nullopt;
    if (!id) return std::nullopt;
    json event = HookPayload::event(kind->second, sessionPrefix, *id, folder(*root));

    if (const std::string* toolName = HookPayload::text(*root, "tool_name")) {
        const auto input = root->find("tool_input");
        // Input of another type still leaves an event with the tool's name, only without command
        // and file.
        const bool object = input != root->end() && input->is_object();
        const std::string* command = object ? HookPayload::text(*input, "command") : nullptr;
        // Presence decides, not type: "path" is read only when there is no "file_path" key at all.
        // Copilot's conversion prefers them the other way round.
        const std::string* file = !object                        ? nullptr
                                  : input->contains("file_path") ? HookPayload::text(*input, "file_path")
                                                                 : HookPayload::text(*input, "path");
        HookPayload::setTool(event, tools(), *toolName, command, file);
    }
    return HookPayload::serialized(event);
}

std::string CursorHooks::command(std::string_view binaryPath)
{
    // Quoting keeps a path with spaces one shell word, as in '/A b/brimlet-hook' --cursor. The
    // redirection drops error output, and "|| true" makes the command succeed even when the helper
    // is gone or fails. `isUpToDate` compares this text exactly, so a change to it makes installed
    // entries out of date.
    return singleQuoted(binaryPath) + " " + std::string(flag) + " 2>/dev/null || true";
}

bool CursorHooks::isInstalled(const Bytes& bytes)
{
    const auto root = ClaudeHookSettings::object(bytes);
    if (!root) return false;
    const auto hooks = root->find("hooks");
    if (hooks == root->end() || !hooks->is_object()) return false;
    // One entry of ours under any hook name is enough, also one outside `events`; values of other
    // shapes are passed over. For a complete and current set ask `isUpToDate`.
    return std::any_of(hooks->begin(), hooks->end(), [](const json& entries) {
        return isArrayOfObjects(entries) && std::any_of(entries.begin(), entries.end(), isOurEntry);
    });
}

std::optional<std::string> CursorHooks::namedHelper(const Bytes& bytes)
{
    const auto root = ClaudeHookSettings::object(bytes);
    if (!root) return std::nullopt;
    const auto hooks = root->find("hooks");
    if (hooks == root->end() || !hooks->is_object()) return std::nullopt;
    for (const json& entries : *hooks) {
        if (!isArrayOfObjects(entries)) continue;
        for (const json& entry : entries) {
            // `isOurEntry` has just found "command" to be a text, so the pointer is not null here.
            if (isOurEntry(entry)) return ClaudeHookSettings::firstShellWord(*HookPayload::text(entry, "command"));
        }
    }
    return std::nullopt;
}

bool CursorHooks::isUpToDate(const Bytes& bytes, std::string_view binaryPath)
{
    const auto root = ClaudeHookSettings::object(bytes);
    if (!root) return false;
    const auto hooks = root->find("hooks");
    if (hooks == root->end() || !hooks->is_object()) return false;
    const std::string current = command(binaryPath);
    // Our entry may stand anywhere in a hook's list, beside those of other tools. Only the command
    // is compared, so an edited timeout does not make the file out of date.
    return std::all_of(events.begin(), events.end(), [&](std::string_view event) {
        const auto entries = hooks->find(event);
        return entries != hooks->end() && isArrayOfObjects(*entries) &&
               std::any_of(entries->begin(), entries->end(), [&](const json& entry) {
                   const std::string* command = HookPayload::text(entry, "command");
                   return command && *command == current;
               });
    });
}

bool CursorHooks::hasForeignShape(const Bytes& bytes)
{
    const auto root = ClaudeHookSettings::object(bytes);
    // Bytes that give no object are not called foreign. `install` and `uninstall` run `editable`
    // first, so its own error comes before this test.
    if (!root) return false;
    const auto hooks = root->find("hooks");
    // A missing "hooks" is no obstacle, since `install` creates it.
    if (hooks == root->end()) return false;
    if (!hooks->is_object()) return true;
    return !std::all_of(hooks->begin(), hooks->end(), isArrayOfObjects);
}

json CursorHooks::removeOurs(const json& hooks)
{
    // The callback answers for one entry at a time: nothing drops it, a value keeps it unchanged.
    return ClaudeHookSettings::filterHooks(
        hooks, [](const json& entry) { return isOurEntry(entry) ? std::nullopt : std::optional<json>(entry); });
}

std::string CursorHooks::install(const Bytes& into, std::string_view binaryPath)
{
    json root = ClaudeHookSettings::editable(into);
    if (hasForeignShape(into)) throw Failure::hooksNotAnObject;
    if (!root.contains("version")) root["version"] = 1;
    // Old entries go before the new ones are added, so installing twice leaves no duplicates, and
    // an entry with an outdated path is replaced and not joined by a second.
    json hooks = ClaudeHookSettings::hooksWithoutOurs(root, removeOurs);
    ClaudeHookSettings::putFirst(hooks, events, {{"command", command(binaryPath)}, {"timeout", 5}});
    root["hooks"] = std::move(hooks);
    return written(root);
}

std::string CursorHooks::uninstall(const Bytes& from)
{
    json root = ClaudeHookSettings::editable(from);
    // The same refusal as in `install`: a file whose hooks have an unknown shape is left alone
    // even when it may hold entries of ours.
    if (hasForeignShape(from)) throw Failure::hooksNotAnObject;
    ClaudeHookSettings::takeOursOut(root, removeOurs);
    return written(root);
}

std::string CursorHooks::preview(std::string_view binaryPath)
{
    // `Failure` is a plain enum and not a `std::exception`, so only a catch-all turns it into the
    // empty string as well.
    try {
        return install(std::nullopt, binaryPath);
    } catch (...) {
        return {};
    }
}

}  // namespace skerrow
