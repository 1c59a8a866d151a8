#pragma once

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Bringing a session's terminal to the front on Linux, where no terminal can be scripted to select a tab: the
/// tmux pane whose terminal is the session's is selected on whichever of the user's tmux servers has it. Runs
/// tmux, so it blocks for a moment: call it off the main thread.
namespace TerminalFocus {

/// tmux at one of a few fixed places, never looked up through PATH.
std::optional<std::string> tmuxBinary();

/// The sockets of this user's tmux servers: the user's own sockets in "<TMUX_TMPDIR or /tmp>/tmux-<uid>", when
/// that folder is theirs alone.
std::vector<std::string> tmuxSockets();

/// Selects the window and pane whose terminal is `tty` (checked with `TerminalJump::validTTY`) and switches the
/// most recently used client to its session; true when such a pane was found and selected.
bool selectTmuxPane(const std::string& tty);

}  // namespace TerminalFocus
}  // namespace skerrow
