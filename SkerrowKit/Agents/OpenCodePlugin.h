#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// OpenCode loads plugin modules from its plugins folder; ours ("brimlet.js") only observes: for each session,
/// prompt and tool event it starts the hook helper with `flag`, writes a small JSON payload on its stdin and never
/// waits for it. Here are the plugin's text, the tests of an existing file, and the conversion of the plugin's
/// payload into the shared hook event. Pure; any thread.
namespace OpenCodePlugin {

inline constexpr std::string_view flag = "--opencode";
inline constexpr std::string_view sessionPrefix = "opencode-";
inline constexpr std::string_view fileName = "brimlet.js";
/// The first characters of our plugin text.
inline constexpr std::string_view marker = "// brimlet-plugin v1";
/// Larger payloads are ignored.
inline constexpr std::size_t maxPayload = 65536;

bool isOpenCode(std::string_view sessionID);
/// The whole plugin file for a helper at `binaryPath`.
std::string source(std::string_view binaryPath);
/// UTF-8 text that begins with `marker` and passes the quoted flag to the helper.
bool isOurs(const std::optional<std::string>& bytes);
/// The helper our plugin runs (its `BIN`); nothing when the file is not ours.
std::optional<std::string> namedHelper(const std::optional<std::string>& bytes);
/// Byte for byte the current `source`.
bool isUpToDate(const std::optional<std::string>& bytes, std::string_view binaryPath);
/// The hook event for a payload of the plugin; nothing for an oversized or unparsable payload, an event that is
/// not handled, or a session id with anything but ASCII letters, digits, "-" and "_".
std::optional<std::string> hookEvent(std::string_view payload);

}  // namespace OpenCodePlugin
}  // namespace skerrow
