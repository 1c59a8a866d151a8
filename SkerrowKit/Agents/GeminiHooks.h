#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Gemini CLI's hook payloads converted into the shared hook event by the hook helper, started with `flag`.
/// Unlike the other converters, a session id loses the characters it may not hold instead of being refused.
/// Pure; any thread.
namespace GeminiHooks {

inline constexpr std::string_view flag = "--gemini";
inline constexpr std::string_view sessionPrefix = "gemini-";
/// Our hook's reply to Gemini, whatever happened.
inline constexpr std::string_view output = "{}";
/// Sorted; the hook names our hook is installed under.
inline constexpr std::array<std::string_view, 8> events = {
    "AfterAgent", "AfterTool", "BeforeAgent", "BeforeTool", "Notification", "PreCompress", "SessionEnd", "SessionStart",
};

bool isGemini(std::string_view sessionID);
/// The hook event for a payload; nothing when it is not JSON, names a hook that is not handled, or has no
/// usable session id.
std::optional<std::string> hookEvent(std::string_view payload);

}  // namespace GeminiHooks
}  // namespace skerrow
