#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Our one line in Codex's TOML configuration, `notify = ["<helper>", "--codex"]`, recognised, added, replaced
/// and removed line by line. The file is never parsed as a whole: a file whose top level uses constructs a line
/// editor cannot handle safely is left alone. Text in, text out; no file is touched here. Any thread.
namespace CodexConfig {

enum class State {
    connected,  ///< exactly one top-level notify line, ours, naming the given helper
    notConnected,  ///< no top-level notify key
    otherNotify,  ///< a notify key or table that is not our line (another program's, several, a [notify] table)
    outdated,  ///< our line naming another helper (an older install, a moved app, the former helper name)
    unsupported,  ///< the top level uses constructs that this editor does not touch
};

State state(std::string_view text, std::string_view hookPath);
/// The helper our notify line names; nothing when the file holds no line of ours, or cannot be edited.
std::optional<std::string> namedHelper(std::string_view text);
/// The new text, or nothing when the file must stay as it is (`otherNotify`, `unsupported`). Our line goes
/// first in the file, where it is a top-level key even when the file starts with a table.
std::optional<std::string> install(std::string_view text, std::string_view hookPath);
/// The text without our first top-level line (its line feed goes with it); nothing when there is none or the
/// file is not editable.
std::optional<std::string> uninstall(std::string_view text);
/// Our line and one line feed.
std::string preview(std::string_view hookPath);
/// Our line, without a line feed; the path escaped as a TOML basic string.
std::string line(std::string_view hookPath);
/// UTF-8 text without a control character but tab and line feed: no carriage return, no byte-order mark, and no
/// multi-line array, inline table or string at the top level.
bool isEditable(std::string_view text);
/// The lines before the first table header.
std::vector<std::string_view> topLevel(const std::vector<std::string_view>& lines);

}  // namespace CodexConfig
}  // namespace skerrow
