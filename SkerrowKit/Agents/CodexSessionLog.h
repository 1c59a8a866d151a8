#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Codex sessions read from the agent's own session logs (JSON Lines under "~/.codex/sessions/YYYY/MM/DD/"):
/// the id and folder from the first line, working or idle from the last turn markers. Pure; the scanner reads
/// the bytes.
namespace CodexSessionLog {

/// Bool preference: show the Codex sessions found in their logs; off when absent.
inline constexpr std::string_view enabledKey = "codexSessionsEnabled";
inline constexpr bool enabledDefault = false;
/// Only logs modified less than this many seconds ago count.
inline constexpr TimeInterval recentWindow = 86400;
/// A log without turn markers is working while modified less than this long ago.
inline constexpr TimeInterval activeWindow = 180;
/// A log whose last marker starts a turn is working while modified less than this long ago.
inline constexpr TimeInterval runningWindow = 1800;
inline constexpr std::size_t limit = 5;
inline constexpr std::size_t headBytes = 65536;
inline constexpr std::size_t tailBytes = 65536;
/// Only this much of the first line is looked at.
inline constexpr std::size_t headerBytes = 8192;
/// Under the home folder.
inline constexpr std::string_view rootFolder = ".codex/sessions";
inline constexpr std::string_view extension = "jsonl";

/// What the scanner read of one log file.
struct File {
    Date modified;
    /// The first `headBytes` bytes, or the whole file when shorter.
    std::string head;
    /// The last `tailBytes` bytes (possibly overlapping `head`); empty when the end could not be read.
    std::string tail;

    bool operator==(const File&) const = default;
};

/// The session header of a log.
struct Meta {
    /// At most 80 characters, only letters, digits and "-".
    std::string id;
    /// Empty when the log gives none.
    std::string cwd;

    bool operator==(const Meta&) const = default;
};

/// The seven day folders to look in, "YYYY/MM/DD", today's first: steps of exactly 86400 seconds back from `now`.
std::vector<std::string> dayFolders(Date now, const Calendar& calendar);

/// Nothing when the first line is no usable session header.
std::optional<Meta> meta(std::string_view head);

/// Whether the last turn marker of the tail starts a turn (true) or ends one (false); nothing without markers.
std::optional<bool> turnRunning(std::string_view tail);

/// The session one log gives: nothing without a usable header or a working folder.
std::optional<AgentSession> session(const File& file, Date now);

/// At most `limit` sessions, the newest log first, one per session id: of several logs of one session only the
/// newest counts.
std::vector<AgentSession> sessions(std::vector<File> files, Date now);

/// The first JSON string value of `key` in the text, unescaped.
std::optional<std::string> field(std::string_view key, std::string_view text);

}  // namespace CodexSessionLog
}  // namespace skerrow
