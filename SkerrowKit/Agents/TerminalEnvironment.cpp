/*
 * Names the terminal from environment variables, which it reads only through the lookup it is
 * given, so that function must not be empty. Two tables are tried in turn and the first match
 * wins, which makes their order part of the result.
 */
#include "SkerrowKit/Agents/TerminalEnvironment.h"

#include <array>
#include <string_view>

namespace skerrow::TerminalEnvironment {
namespace {

struct ProgramName {
    std::string_view termProgram;
    std::string_view identifier;
};

/// Values of TERM_PROGRAM.
constexpr std::array programs{
    ProgramName{"vscode", "com.microsoft.VSCode"},
    ProgramName{"WarpTerminal", "dev.warp.Warp-Stable"},
    ProgramName{"ghostty", "com.mitchellh.ghostty"},
    ProgramName{"WezTerm", "com.github.wez.wezterm"},
    ProgramName{"Hyper", "co.zeit.hyper"},
    ProgramName{"Tabby", "org.tabby"},
    ProgramName{"zed", "dev.zed.Zed"},
};

struct Marker {
    std::string_view variable;
    std::string_view value;  ///< empty: any non-empty value
    std::string_view identifier;
};

/// Variables that only one terminal sets, in the order they are tried.
constexpr std::array markers{
    Marker{"KITTY_WINDOW_ID", "", "net.kovidgoyal.kitty"},
    Marker{"GHOSTTY_RESOURCES_DIR", "", "com.mitchellh.ghostty"},
    Marker{"WEZTERM_PANE", "", "com.github.wez.wezterm"},
    Marker{"ALACRITTY_WINDOW_ID", "", "org.alacritty"},
    Marker{"ZED_TERM", "", "dev.zed.Zed"},
    Marker{"TERMINAL_EMULATOR", "JetBrains-JediTerm", "com.jetbrains.intellij"},
    Marker{"KONSOLE_VERSION", "", "org.kde.konsole"},
    Marker{"GNOME_TERMINAL_SCREEN", "", "org.gnome.Terminal"},
};

}  // namespace

std::optional<std::string> appID(const Lookup& environment)
{
    if (const auto program = environment("TERM_PROGRAM")) {
        for (const auto& entry : programs) {
            // The match is exact, including case: "zed" is found, "Zed" is not.
            if (*program == entry.termProgram) return std::string(entry.identifier);
        }
    }
    // An unlisted TERM_PROGRAM does not end the search. With TERM_PROGRAM=tmux and WEZTERM_PANE=3,
    // the result is com.github.wez.wezterm.
    for (const auto& marker : markers) {
        const auto value = environment(std::string(marker.variable));
        // A variable set to an empty text counts as unset.
        if (!value || value->empty()) continue;
        // Where the table demands a value, any other one moves on to the next marker.
        if (marker.value.empty() || *value == marker.value) return std::string(marker.identifier);
    }
    return std::nullopt;
}

}  // namespace skerrow::TerminalEnvironment
