#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace skerrow {

/// How to bring the application that runs an agent session to the front. Only the choice lives here; the sessions
/// service carries it out.
namespace TerminalJump {

inline constexpr std::string_view terminal = "com.apple.Terminal";
inline constexpr std::string_view iTerm = "com.googlecode.iterm2";

/// Where a session runs.
struct Target {
    std::optional<std::string> appID;
    std::optional<std::string> tty;
    std::string cwd;

    bool operator==(const Target&) const = default;
};

/// Run an automation script in the application.
struct Script {
    std::string appID;
    std::string source;
    bool operator==(const Script&) const = default;
};
/// Open an editor's URL.
struct OpenURL {
    std::string appID;
    std::string url;
    bool operator==(const OpenURL&) const = default;
};
/// Only bring the application to the front.
struct Activate {
    std::string appID;
    bool operator==(const Activate&) const = default;
};
using Action = std::variant<Script, OpenURL, Activate>;

/// Editors that open a folder through their URL scheme, by bundle identifier.
const std::map<std::string, std::string, std::less<>>& editors();

/// Editors get their folder URL, Terminal and iTerm2 the script that selects the session's tab, everything else
/// (and any case without a usable folder or device) is activated; Terminal when no application is known.
Action action(const Target& target);

/// The text itself when it is a terminal device path we accept: "/dev/tty" followed by 1 to 12 ASCII letters or
/// digits, or "/dev/pts/" followed by 1 to 4 digits; nothing else. The scripts put it in unquoted, so nothing
/// else may pass.
std::optional<std::string> validTTY(std::string_view text);

/// "<scheme>://file<percent-encoded path>" for an absolute folder path; nothing for a relative path or a scheme
/// that no URL can have.
std::optional<std::string> folderURL(std::string_view scheme, std::string_view path);

}  // namespace TerminalJump
}  // namespace skerrow
