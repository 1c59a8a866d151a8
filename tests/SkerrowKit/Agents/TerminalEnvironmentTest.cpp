/*
 * Checks how environment variables are turned into the application id of the terminal a session
 * runs in. The function under test gets a lookup callback instead of reading the process
 * environment, so a row's map is the whole environment it sees.
 */
#include "SkerrowKit/Agents/TerminalEnvironment.h"

#include "tests/support/TestSupport.h"

#include <map>

using namespace skerrow;

TEST(TerminalEnvironment, oneTableNamesTheTerminal)
{
    using Variables = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Variables variables;
        std::optional<std::string> identifier;
    };
    // A known TERM_PROGRAM decides before the window markers do. An unlisted value such as "tmux"
    // does not end the search, so KITTY_WINDOW_ID still names kitty underneath. An empty marker
    // counts as unset.
    const Case cases[] = {
        {"vscode", {{"TERM_PROGRAM", "vscode"}}, "com.microsoft.VSCode"},
        {"warp", {{"TERM_PROGRAM", "WarpTerminal"}}, "dev.warp.Warp-Stable"},
        {"kitty", {{"KITTY_WINDOW_ID", "3"}, {"TERM", "xterm-kitty"}}, "net.kovidgoyal.kitty"},
        {"tmux inside kitty", {{"TERM_PROGRAM", "tmux"}, {"KITTY_WINDOW_ID", "1"}}, "net.kovidgoyal.kitty"},
        {"TERM_PROGRAM first", {{"TERM_PROGRAM", "WezTerm"}, {"KITTY_WINDOW_ID", "1"}}, "com.github.wez.wezterm"},
        {"alacritty", {{"ALACRITTY_WINDOW_ID", "94"}}, "org.alacritty"},
        {"jetbrains", {{"TERMINAL_EMULATOR", "JetBrains-JediTerm"}}, "com.jetbrains.intellij"},
        {"other emulator value", {{"TERMINAL_EMULATOR", "something"}}, std::nullopt},
        {"gnome terminal", {{"GNOME_TERMINAL_SCREEN", "/org/gnome/Terminal/screen/1"}}, "org.gnome.Terminal"},
        {"empty marker", {{"KITTY_WINDOW_ID", ""}}, std::nullopt},
        {"unknown", {{"TERM_PROGRAM", "xterm"}, {"TERM", "xterm"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lookup = [&c](const std::string& name) -> std::optional<std::string> {
            const auto found = c.variables.find(name);
            // An absent variable gives nullopt, kept apart from one that is set but empty.
            if (found == c.variables.end()) return std::nullopt;
            return found->second;
        };
        EXPECT_EQ(TerminalEnvironment::appID(lookup), c.identifier);
    }
}
