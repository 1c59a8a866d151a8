#pragma once

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Bringing a session's terminal to the front on Linux, where no terminal can be scripted to select a tab: the
/// tmux pane whose terminal is the session's is selected on whichever of the user's tmux servers has it, and the
/// window of the terminal emulator that shows it is activated. Runs tmux and reads /proc, so it blocks for a
/// moment: call it off the main thread.
namespace TerminalFocus {

/// What selecting a tmux pane did.
struct TmuxSelection {
    bool selected = false;
    /// The terminal of the tmux client that shows the pane now, when one is attached.
    std::optional<std::string> clientTerminal;
};

/// tmux at one of a few fixed places, never looked up through PATH.
std::optional<std::string> tmuxBinary();

/// The sockets of this user's tmux servers: the user's own sockets in "<TMUX_TMPDIR or /tmp>/tmux-<uid>", when
/// that folder is theirs alone.
std::vector<std::string> tmuxSockets();

/// Selects the window and pane whose terminal is `tty` (checked with `TerminalJump::validTTY`) and switches the
/// most recently used client to its session.
TmuxSelection selectTmuxPane(const std::string& tty);

/// Asks the window manager (EWMH, on the X display of DISPLAY) to activate the window of the program that runs
/// the terminal `tty`: the nearest ancestor of this user's processes on that terminal that has a window. False
/// when there is no display, no such window or no process on the terminal.
bool raiseTerminalWindow(const std::string& tty);

}  // namespace TerminalFocus
}  // namespace skerrow
