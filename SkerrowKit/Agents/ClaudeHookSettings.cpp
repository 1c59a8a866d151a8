/*
 * Finds, adds and removes our entries by parsing the settings text into a JSON tree, changing the
 * tree and printing all of it again. Queries go through object, which turns bad input into a plain
 * negative answer; edits go through editable, which throws, so text that cannot be parsed never
 * yields a new file. isOurs decides what belongs to us, for hook entries and the status line
 * alike. Installing hooks takes our old entries out first, so repeating it adds no duplicates.
 * applyEdit stands apart: it only orders the read, edit, backup and save it is given.
 */
#include "SkerrowKit/Agents/ClaudeHookSettings.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/ShellQuote.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow::ClaudeHookSettings {
namespace {

using nlohmann::json;

bool isOursEntry(const json& entry)
{
    const auto found = entry.find("command");
    // The type is tested before get_ref, which throws on a value that is not a string.
    return found != entry.end() && found->is_string() && isOurs(found->get_ref<const std::string&>());
}

bool isToolEvent(std::string_view event)
{
    return std::find(toolEvents.begin(), toolEvents.end(), event) != toolEvents.end();
}

/// Every hook entry of the group form, wherever the shape holds.
template <typename Visit>
void forEachEntry(const json& root, Visit visit)
{
    const auto hooks = root.find("hooks");
    if (hooks == root.end() || !hooks->is_object()) return;
    // The nesting is event, groups, then each group's own list: {"Stop": [{"hooks": [{"command":
    // "x"}]}]}. A level of another type is skipped and its neighbours are still visited, so an odd
    // hand-made entry does not hide ours.
    for (const auto& [event, groups] : hooks->items()) {
        if (!groups.is_array()) continue;
        for (const auto& group : groups) {
            if (!group.is_object()) continue;
            const auto entries = group.find("hooks");
            if (entries == group.end() || !entries->is_array()) continue;
            for (const auto& entry : *entries) {
                if (entry.is_object()) visit(event, entry);
            }
        }
    }
}

json ourGroup(std::string_view event, std::string_view command)
{
    json entry = {{"type", "command"}, {"command", command}};
    // PermissionRequest gets both extras, a timeout of 150 on the entry and the matcher on the
    // group; PreToolUse gets only the matcher and Stop gets neither.
    if (event == "PermissionRequest") entry["timeout"] = permissionTimeout;
    json group = {{"hooks", json::array({entry})}};
    if (isToolEvent(event)) group["matcher"] = "*";
    return group;
}

}  // namespace

bool isOurs(std::string_view command)
{
    // The whole file name must match, and only in the first word: '/opt/x/brimlet-hook'
    // --statusline is ours, while echo brimlet-hook and /opt/brimlet-hook-old are not.
    const std::string name = lastPathComponent(firstShellWord(command));
    return std::find(markers.begin(), markers.end(), name) != markers.end();
}

bool isArrayOfObjects(const json& value)
{
    return value.is_array() && std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_object(); });
}

// The closing "|| true" makes the line exit with 0 even when the helper is missing or fails, and
// the redirection drops its error output. isUpToDate compares this text exactly, so changing it
// makes existing installations count as outdated.
std::string command(std::string_view binaryPath) { return singleQuoted(binaryPath) + " 2>/dev/null || true"; }

std::string statusLineCommand(std::string_view binaryPath)
{
    return singleQuoted(binaryPath) + " --statusline 2>/dev/null || true";
}

std::string firstShellWord(std::string_view command)
{
    // Traced on '/a/it'\''s' --x: the first quotes give /a/it, the escaped quote adds ', the next
    // pair adds s, and the blank ends the word as /a/it's. An unclosed quote runs to the end of
    // the text.
    std::string word;
    bool started = false;
    std::optional<char> quote;
    bool escaped = false;
    for (const std::string& character : TextUnits::characters(command)) {
        const char c = character.size() == 1 ? character[0] : '\0';  // only ASCII characters are special
        if (escaped) {
            word += character;
            escaped = false;
        } else if (quote) {
            // Inside quotes only the same quote character closes them, and blanks are ordinary
            // text. A backslash is special in double quotes but literal in single ones.
            if (c == *quote) quote.reset();
            else if (c == '\\' && *quote == '"') escaped = true;
            else word += character;
        } else if (c == ' ' || c == '\t') {
            // Leading blanks are skipped, since no word has started yet.
            if (started) return word;
        } else {
            // Set for an opening quote too, so that an empty pair of quotes counts as a word and
            // the next blank ends it.
            started = true;
            if (c == '\'' || c == '"') quote = c;
            else if (c == '\\') escaped = true;
            else word += character;
        }
    }
    return word;
}

std::optional<json> object(const Bytes& bytes)
{
    if (!bytes) return std::nullopt;
    return parseJSONObject(*bytes);
}

json editable(const Bytes& bytes)
{
    if (!bytes || bytes->find_first_not_of(" \t\n\r") == std::string::npos) return json::object();
    auto root = parseJSON(*bytes);
    // An array passes this test and meets notAnObject below, while a bare value such as 3 is
    // reported as a parse error.
    if (!root || !(root->is_object() || root->is_array())) {
        throw ParseError("the settings file is not JSON");
    }
    if (!root->is_object()) throw Failure::notAnObject;
    return *root;
}

json filterHooks(const json& hooks, const std::function<std::optional<json>(const json&)>& keep)
{
    json result = json::object();
    for (const auto& [event, value] : hooks.items()) {
        if (!isArrayOfObjects(value)) {
            result[event] = value;
            continue;
        }
        json kept = json::array();
        for (const auto& element : value) {
            // The callback may return a changed copy of the element, or nothing to drop it.
            if (auto kept_ = keep(element)) kept.push_back(std::move(*kept_));
        }
        // An event whose list ends up empty is left out, including one that was already empty
        // before filtering.
        if (!kept.empty()) result[event] = std::move(kept);
    }
    return result;
}

json removeOurs(const json& hooks)
{
    return filterHooks(hooks, [](const json& group) -> std::optional<json> {
        const auto entries = group.find("hooks");
        // A group with none of our entries is returned untouched. This also keeps a user's group
        // whose list is empty, which the emptiness test further down would otherwise drop.
        if (entries == group.end() || !isArrayOfObjects(*entries) ||
            std::none_of(entries->begin(), entries->end(), isOursEntry)) {
            return group;
        }
        json others = json::array();
        for (const auto& entry : *entries) {
            if (!isOursEntry(entry)) others.push_back(entry);
        }
        // A group that held only our entries goes as a whole. In a mixed one just the list is
        // replaced, so the user's matcher and other keys remain.
        if (others.empty()) return std::nullopt;
        json filtered = group;
        filtered["hooks"] = std::move(others);
        return filtered;
    });
}

json hooksWithoutOurs(const json& root, json (*remove)(const json&))
{
    // A value of another type counts as empty here, so an install replaces it; takeOursOut leaves
    // such a value alone.
    const auto hooks = root.find("hooks");
    return remove(hooks != root.end() && hooks->is_object() ? *hooks : json::object());
}

void takeOursOut(json& root, json (*remove)(const json&))
{
    const auto hooks = root.find("hooks");
    if (hooks == root.end() || !hooks->is_object()) return;
    // The result is a separate value, so the member can be erased or overwritten without touching
    // what was just computed.
    json rest = remove(*hooks);
    if (rest.empty()) root.erase("hooks");
    else root["hooks"] = std::move(rest);
}

void putFirst(json& hooks, std::span<const std::string_view> names, const json& ours)
{
    for (std::string_view event : names) {
        const std::string name(event);
        // The new list is built in full before it is stored, because the old one is still being
        // read: [a, b] becomes [ours, a, b]. Entries of ours already there are not looked for, so
        // they have to be taken out beforehand.
        json list = json::array({ours});
        if (hooks.contains(name) && isArrayOfObjects(hooks[name])) {
            for (const auto& element : hooks[name]) list.push_back(element);
        }
        hooks[name] = std::move(list);
    }
}

// Since the whole tree is printed, an edit can change the file's layout and key order even where
// it changes no value.
std::string written(const json& root) { return prettyJSON(root) + "\n"; }

bool isInstalled(const Bytes& bytes)
{
    const auto root = object(bytes);
    if (!root) return false;
    bool found = false;
    forEachEntry(*root, [&](const std::string&, const json& entry) { found = found || isOursEntry(entry); });
    return found;
}

bool isUpToDate(const Bytes& bytes, std::string_view command)
{
    const auto root = object(bytes);
    if (!root) return false;
    std::vector<std::string> current;
    forEachEntry(*root, [&](const std::string& event, const json& entry) {
        const auto found = entry.find("command");
        // Exact text is required here, unlike in isInstalled: entries that run a helper at another
        // path are ours but not up to date. One of the twelve events without the command is enough
        // for false.
        if (found != entry.end() && found->is_string() && found->get_ref<const std::string&>() == command)
            current.push_back(event);
    });
    return std::all_of(events.begin(), events.end(), [&](std::string_view event) {
        return std::find(current.begin(), current.end(), event) != current.end();
    });
}

std::optional<std::string> namedHelper(const Bytes& bytes)
{
    const auto root = object(bytes);
    if (!root) return std::nullopt;
    std::optional<std::string> named;
    forEachEntry(*root, [&](const std::string&, const json& entry) {
        // isOursEntry has already proved that the command is there and is a string. The JSON
        // library keeps object keys sorted, so the first entry is the first by event name: one
        // under Notification wins over one under Stop.
        if (!named && isOursEntry(entry)) named = firstShellWord(entry["command"].get_ref<const std::string&>());
    });
    return named;
}

StatusLineState statusLineState(const Bytes& bytes)
{
    const auto root = object(bytes);
    if (!root) return StatusLineState::none;
    const auto line = root->find("statusLine");
    if (line == root->end()) return StatusLineState::none;
    std::string lineCommand;
    if (line->is_object()) {
        const auto found = line->find("command");
        if (found != line->end() && found->is_string()) lineCommand = found->get<std::string>();
    }
    // A status line without a readable command leaves the text empty and counts as someone else's,
    // so installing refuses to overwrite a shape it does not know.
    return isOurs(lineCommand) ? StatusLineState::ours : StatusLineState::someoneElses;
}

std::optional<std::string> restorableBackup(std::vector<Backup> backups)
{
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) { return a.name > b.name; });
    for (const auto& backup : backups) {
        // Names were sorted in descending order, so the first hit is the newest one.
        if (!isInstalled(backup.data)) return backup.name;
    }
    return std::nullopt;
}

std::string preview(std::string_view command)
{
    try {
        return install(std::nullopt, command);
    } catch (...) {
        return {};
    }
}

std::string install(const Bytes& into, std::string_view command)
{
    json root = editable(into);
    // Our entries go before new ones are added, which also clears those of an older helper name or
    // path.
    json hooks = hooksWithoutOurs(root, removeOurs);
    for (std::string_view event : events) {
        const std::string name(event);
        // Ours goes after the user's groups: [a] becomes [a, ours]. A value that is not an array
        // of objects is replaced by a list holding ours alone.
        json groups = hooks.contains(name) && isArrayOfObjects(hooks[name]) ? hooks[name] : json::array();
        groups.push_back(ourGroup(event, command));
        hooks[name] = std::move(groups);
    }
    root["hooks"] = std::move(hooks);
    return written(root);
}

std::string uninstall(const Bytes& from)
{
    json root = editable(from);
    takeOursOut(root, removeOurs);
    return written(root);
}

std::string installStatusLine(const Bytes& into, std::string_view command)
{
    // Bytes that are not a JSON object give the state none and pass this test; editable then
    // throws the error that fits.
    if (statusLineState(into) == StatusLineState::someoneElses) throw Failure::statusLineTaken;
    json root = editable(into);
    root["statusLine"] = {{"type", "command"}, {"command", command}, {"padding", 0}};
    return written(root);
}

std::string uninstallStatusLine(const Bytes& from)
{
    json root = editable(from);
    // Another tool's line stays, and the text is still printed anew.
    if (statusLineState(from) == StatusLineState::ours) root.erase("statusLine");
    return written(root);
}

Bytes load(bool exists, const std::function<std::string()>& read)
{
    if (!exists) return std::nullopt;
    try {
        return read();
    } catch (...) {
        // Whatever the reader threw is replaced by this one failure, so callers have a single case
        // to handle.
        throw Failure::unreadable;
    }
}

void applyEdit(const std::function<Bytes()>& read, const std::function<std::string(const Bytes&)>& edit,
               const std::function<void(const Bytes&)>& backup, const std::function<bool(const std::string&)>& save)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The edit runs again on every attempt and must therefore depend only on the bytes it is
        // given.
        const Bytes before = read();
        const std::string edited = edit(before);
        const Bytes after = read();
        // Absent and present bytes differ as well, so a file created or deleted between the reads
        // also starts a new attempt, before any backup is made.
        if (before != after) continue;
        // The backup comes first, so no save happens without a copy of what it replaces. If save
        // then answers false, that copy stays and the next attempt makes its own, up to three in
        // all.
        backup(before);
        if (save(edited)) return;
    }
    throw Failure::changedDuringEdit;
}

}  // namespace skerrow::ClaudeHookSettings
