/*
 * Queries and rewrites the hook section of Gemini settings held in memory as text. The queries
 * parse through the local `object`, which also accepts comments, while `install` and `uninstall`
 * parse through `ClaudeHookSettings::editable` and return the whole new text. Finding, removing
 * and placing our groups is left to the ClaudeHookSettings helpers; this code supplies the Gemini
 * event names, the hook entry and its command. No state is kept between calls.
 */
#include "SkerrowKit/Agents/GeminiHookSettings.h"

#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Agents/GeminiHooks.h"
#include "SkerrowKit/Agents/HookPayload.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/ShellQuote.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow::GeminiHookSettings {
namespace {

using ClaudeHookSettings::isArrayOfObjects;
using ClaudeHookSettings::written;
using nlohmann::json;

/// Whether some group of the hook lists holds a hook whose command passes `test`.
template <typename Test>
bool holdsHook(const json& groups, Test test)
{
    // Unexpected shapes count as holding no hook instead of failing the search: a group without a
    // hook array, or a hook without a command, is passed over.
    if (!isArrayOfObjects(groups)) return false;
    return std::any_of(groups.begin(), groups.end(), [&](const json& group) {
        const auto hooks = group.find("hooks");
        return hooks != group.end() && hooks->is_array() &&
               std::any_of(hooks->begin(), hooks->end(), [&](const json& hook) {
                   const std::string* command = hook.is_object() ? HookPayload::text(hook, "command") : nullptr;
                   return command && test(*command);
               });
    });
}

/// The settings as Gemini reads them, comments and all: a file the user edited by hand is read, though never
/// written.
std::optional<json> object(const Bytes& bytes)
{
    // The comment-tolerant parser is only a fallback for when the shared reader gives nothing.
    if (auto root = ClaudeHookSettings::object(bytes)) return root;
    return bytes ? parseJSONObjectAllowingComments(*bytes) : std::nullopt;
}

// The pointer leads into `root`, so callers keep the parsed settings in a named local for as long
// as they use it.
const json* hooksObject(const std::optional<json>& root)
{
    if (!root) return nullptr;
    const auto hooks = root->find("hooks");
    return hooks != root->end() && hooks->is_object() ? &*hooks : nullptr;
}

}  // namespace

std::string command(std::string_view binaryPath)
{
    // Quoting keeps a path with spaces as one shell word, and `|| true` makes the command end with
    // status 0 even when the helper is missing or fails.
    return singleQuoted(binaryPath) + " " + std::string(GeminiHooks::flag) + " 2>/dev/null || true";
}

bool isInstalled(const Bytes& bytes)
{
    const auto root = object(bytes);
    const json* hooks = hooksObject(root);
    // Looks under whatever hook names the file has, not just `GeminiHooks::events`, so a hook of
    // ours under another name still counts.
    return hooks && std::any_of(hooks->begin(), hooks->end(),
                                [](const json& groups) { return holdsHook(groups, ClaudeHookSettings::isOurs); });
}

// The groups have the form of Claude Code's; hooks put by hand into a file with comments name a helper too.
std::optional<std::string> namedHelper(const Bytes& bytes)
{
    const auto root = object(bytes);
    // The shared function takes text, so the parsed settings are written out again, by now without
    // their comments.
    return root ? ClaudeHookSettings::namedHelper(compactJSON(*root)) : std::nullopt;
}

bool isDisabledInGemini(const Bytes& bytes)
{
    const auto root = object(bytes);
    if (!root) return false;
    const auto config = root->find("hooksConfig");
    if (config == root->end() || !config->is_object()) return false;
    const auto enabled = config->find("enabled");
    // Only an explicit false settles the answer here; true or a value of another type goes on to
    // the list of names.
    if (enabled != config->end() && enabled->is_boolean() && !enabled->get<bool>()) return true;
    const auto disabled = config->find("disabled");
    if (disabled == config->end() || !disabled->is_array()) return false;
    // One entry that is not a string voids the whole list: ["brimlet", 3] disables nothing.
    if (!std::all_of(disabled->begin(), disabled->end(), [](const json& v) { return v.is_string(); })) return false;
    return std::any_of(disabled->begin(), disabled->end(),
                       [](const json& name) { return name == "brimlet" || name == "skerrow"; });
}

bool runsOnlyInTrustedFolders(const Bytes& bytes)
{
    const auto root = object(bytes);
    // Here the fallback answer is true, unlike in the other queries: an absent file, a missing
    // member or a wrong type all leave folder trust counted as on.
    if (!root) return true;
    const auto security = root->find("security");
    if (security == root->end() || !security->is_object()) return true;
    const auto trust = security->find("folderTrust");
    if (trust == security->end() || !trust->is_object()) return true;
    const auto enabled = trust->find("enabled");
    return enabled == trust->end() || !enabled->is_boolean() || enabled->get<bool>();
}

bool isUpToDate(const Bytes& bytes, std::string_view command)
{
    const auto root = object(bytes);
    const json* hooks = hooksObject(root);
    if (!hooks) return false;
    // One event without the exact command is enough for false, so after the helper's path changes
    // this can be false while `isInstalled` is still true.
    return std::all_of(GeminiHooks::events.begin(), GeminiHooks::events.end(), [&](std::string_view event) {
        const auto groups = hooks->find(event);
        return groups != hooks->end() && !groups->empty() &&
               holdsHook(*groups, [&](const std::string& current) { return current == command; });
    });
}

std::string install(const Bytes& into, std::string_view command)
{
    json root = ClaudeHookSettings::editable(into);
    // Our old groups come out before the new one goes in, so installing repeatedly does not pile
    // up copies.
    json hooks = ClaudeHookSettings::hooksWithoutOurs(root, ClaudeHookSettings::removeOurs);
    // The inner braces are lists of pairs, which the JSON library turns into an object;
    // `json::array` keeps the outer level a list, here of one hook.
    const json ours = {
        {"hooks", json::array({{{"type", "command"}, {"name", "brimlet"}, {"command", command}, {"timeout", 5000}}})}};
    ClaudeHookSettings::putFirst(hooks, GeminiHooks::events, ours);
    root["hooks"] = std::move(hooks);
    return written(root);
}

std::string uninstall(const Bytes& from)
{
    json root = ClaudeHookSettings::editable(from);
    ClaudeHookSettings::takeOursOut(root, ClaudeHookSettings::removeOurs);
    return written(root);
}

std::string preview(std::string_view command)
{
    try {
        // Any exception becomes an empty string, so a caller that only shows the text needs no
        // handler.
        return install(std::nullopt, command);
    } catch (...) {
        return {};
    }
}

}  // namespace skerrow::GeminiHookSettings
