#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Copilot CLI's hook file that is wholly ours ("brimlet.json" in its hooks folder): one command hook per Copilot
/// event, each running the helper with `flag` and the event's name; and the conversion of the payload Copilot
/// hands such a hook into the shared hook event. No Copilot event asks for a permission. Pure; any thread.
namespace CopilotHooks {

inline constexpr std::string_view flag = "--copilot";
inline constexpr std::string_view sessionPrefix = "copilot-";
inline constexpr std::string_view fileName = "brimlet.json";
/// Larger payloads are ignored.
inline constexpr std::size_t maxPayload = 8388608;
/// Sorted; the hook names of the file.
inline constexpr std::array<std::string_view, 10> events = {
    "agentStop",  "notification", "postToolUse",  "postToolUseFailure", "preCompact",
    "preToolUse", "sessionEnd",   "sessionStart", "subagentStop",       "userPromptSubmitted",
};

/// The whole file for a helper at `binaryPath`: pretty JSON, keys sorted, no final line feed.
std::string configFile(std::string_view binaryPath);
/// Whether the file is one we wrote (for any helper location and event list).
bool isOurs(const std::optional<std::string>& bytes);
/// The helper our file runs (the first hook's "exec"); nothing when the file is not ours.
std::optional<std::string> namedHelper(const std::optional<std::string>& bytes);
/// Whether the file is, as JSON, exactly what `configFile` writes now.
bool isUpToDate(const std::optional<std::string>& bytes, std::string_view binaryPath);

/// The hook event for the payload of the Copilot hook `name` (from the helper's command line); nothing for an
/// unknown name, an oversized or unparsable payload, or a session id with anything but ASCII letters, digits
/// and "-".
std::optional<std::string> hookEvent(std::string_view name, std::string_view payload);

bool isCopilot(std::string_view sessionID);

}  // namespace CopilotHooks
}  // namespace skerrow
