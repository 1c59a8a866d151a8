#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Edits of Claude Code's settings file, done on its bytes in memory (absent bytes: there is no file). One hook
/// entry of ours per agent event, the status line, and the read-modify-write that refuses a file changed under
/// it. An entry is ours when the first word of its shell command names a file called "brimlet-hook" (or the
/// "skerrow-hook" of older versions). No file input or output here; every function may run on any thread.
namespace ClaudeHookSettings {

using Bytes = std::optional<std::string>;

inline constexpr std::string_view marker = "brimlet-hook";
/// The current helper name first, then the one older versions installed.
inline constexpr std::array<std::string_view, 2> markers = {"brimlet-hook", "skerrow-hook"};
inline constexpr std::array<std::string_view, 12> events = {
    "SessionStart", "UserPromptSubmit", "PreToolUse", "PostToolUse", "PostToolUseFailure", "Notification",
    "Stop",         "SubagentStop",     "PreCompact", "SessionEnd",  "PermissionRequest",  "StopFailure",
};
/// The events whose group gets a "matcher".
inline constexpr std::array<std::string_view, 4> toolEvents = {"PreToolUse", "PostToolUse", "PostToolUseFailure",
                                                               "PermissionRequest"};
/// Seconds Claude Code waits for the answer to a permission request.
inline constexpr int permissionTimeout = 150;

/// Thrown by value.
enum class Failure {
    notAnObject,  ///< JSON whose top level is not an object
    statusLineTaken,  ///< another tool's status line is there
    unreadable,  ///< the file exists but reading it failed
    changedDuringEdit,  ///< the file kept changing between the read and the write
};

/// The JSON parser's error: the bytes are not JSON, or their top level is neither an object nor an array.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class StatusLineState { none, ours, someoneElses };

struct Backup {
    std::string name;
    std::string data;
};

/// `'<path>' 2>/dev/null || true`, each single quote of the path written as '\''.
std::string command(std::string_view binaryPath);
/// `'<path>' --statusline 2>/dev/null || true`.
std::string statusLineCommand(std::string_view binaryPath);

/// Whether any hook entry under any member of "hooks" is ours.
bool isInstalled(const Bytes& bytes);
/// Whether each of the events has an entry whose command is exactly `command`.
bool isUpToDate(const Bytes& bytes, std::string_view command);
/// The helper our first hook entry runs (its command's first shell word), in the group form that Gemini's file
/// shares; nothing when no entry is ours.
std::optional<std::string> namedHelper(const Bytes& bytes);
StatusLineState statusLineState(const Bytes& bytes);
/// The newest backup (greatest name) that holds none of our entries.
std::optional<std::string> restorableBackup(std::vector<Backup> backups);
/// What install writes into an absent file; "" when that fails.
std::string preview(std::string_view command);

/// The edits return the whole new file: pretty JSON, keys sorted, "/" unescaped, one final line feed.
/// They throw what `editable` throws; `installStatusLine` also throws `Failure::statusLineTaken`.
std::string install(const Bytes& into, std::string_view command);
std::string uninstall(const Bytes& from);
std::string installStatusLine(const Bytes& into, std::string_view command);
std::string uninstallStatusLine(const Bytes& from);

/// The file's bytes, absent when it does not exist; any failure of `read` becomes `Failure::unreadable`.
Bytes load(bool exists, const std::function<std::string()>& read);

/// Reads, edits and reads again; only when both reads agree is `backup` given the first read and then `save`
/// the edited bytes. `save` answers false when the file changed after all before it could be replaced (and then
/// wrote nothing): that attempt is over too. Up to three attempts, then `Failure::changedDuringEdit` with
/// nothing saved. Errors of the four functions pass through unchanged.
void applyEdit(const std::function<Bytes()>& read, const std::function<std::string(const Bytes&)>& edit,
               const std::function<void(const Bytes&)>& backup, const std::function<bool(const std::string&)>& save);

/// Shared with the other agents' JSON editors.
///
/// The top-level object; nothing for absent or empty bytes, non-JSON and non-objects. Never throws.
std::optional<nlohmann::json> object(const Bytes& bytes);
/// The top-level object to edit: absent or blank bytes (space, tab, CR, LF) give an empty object. Throws
/// `ParseError` for text that is not JSON and `Failure::notAnObject` for JSON that is no object.
nlohmann::json editable(const Bytes& bytes);
/// A copy of a "hooks" object (event name to groups of hook entries) without our entries; groups and events
/// left empty go, values of other shapes stay as they are.
nlohmann::json removeOurs(const nlohmann::json& hooks);
/// The first word of a shell command line as the shell sees it, quotes and escapes removed.
std::string firstShellWord(std::string_view command);
/// Whether a hook command is ours: its first shell word names a file called one of `markers`.
bool isOurs(std::string_view command);
/// An array whose every element is an object (an empty one included).
bool isArrayOfObjects(const nlohmann::json& value);
/// Each member of a "hooks" object that is an array of objects, its elements through `keep` (nothing drops one);
/// a member left empty goes, members of other types stay as they are.
nlohmann::json filterHooks(const nlohmann::json& hooks,
                           const std::function<std::optional<nlohmann::json>(const nlohmann::json&)>& keep);
/// The root's "hooks" object through `remove`; an empty object when it has none, or one of another type.
nlohmann::json hooksWithoutOurs(const nlohmann::json& root, nlohmann::json (*remove)(const nlohmann::json&));
/// The root's "hooks" object through `remove`, and gone when nothing is left; a "hooks" of another type stays.
void takeOursOut(nlohmann::json& root, nlohmann::json (*remove)(const nlohmann::json&));
/// `ours` first under each of `names`, before what was there when that is an array of objects (anything else
/// there is replaced).
void putFirst(nlohmann::json& hooks, std::span<const std::string_view> names, const nlohmann::json& ours);
/// How every edit writes the file: pretty JSON, keys sorted, "/" unescaped, one final line feed.
std::string written(const nlohmann::json& root);

}  // namespace ClaudeHookSettings
}  // namespace skerrow
