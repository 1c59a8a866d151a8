#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// How to bring the application that runs an agent session to the front.
namespace TerminalJump {

inline constexpr std::string_view terminal = "com.apple.Terminal";
inline constexpr std::string_view iTerm = "com.googlecode.iterm2";

/// The text itself when it is a terminal device path we accept: "/dev/tty" followed by 1 to 12 ASCII letters or
/// digits, or "/dev/pts/" followed by 1 to 4 digits; nothing else. The scripts put it in unquoted, so nothing
/// else may pass.
std::optional<std::string> validTTY(std::string_view text);

}  // namespace TerminalJump
}  // namespace skerrow
