#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Codex's notify program is handed one JSON notification per finished turn; the hook helper, started with
/// `flag`, turns it into a "Stop" hook event of a "codex-" session. Pure; any thread.
namespace CodexNotify {

inline constexpr std::string_view flag = "--codex";
inline constexpr std::string_view sessionPrefix = "codex-";

/// The hook event of an "agent-turn-complete" notification; nothing for every other notification, for what is
/// not JSON, and when no usable id is left. Without a "thread-id" the id comes from the folder's hash, so one
/// folder's notifications fold into one session. The interactive interface's hidden turn that only writes a
/// thread's title is left out.
std::optional<std::string> hookEvent(std::string_view notification);

bool isCodex(std::string_view sessionID);

/// 64-bit FNV-1a of the text's UTF-8 bytes, in lowercase hexadecimal without leading zeros.
std::string fnv1a(std::string_view text);

}  // namespace CodexNotify
}  // namespace skerrow
