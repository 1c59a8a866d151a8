#pragma once

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// Which terminal an agent runs in, told by the variables that terminals set for their children. Terminals the
/// session rules know keep their original application identifiers, so the origin and jump rules apply unchanged;
/// Linux-only terminals get their desktop-entry ids.
namespace TerminalEnvironment {

/// Reads one environment variable; nothing when it is unset.
using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

/// The terminal's identifier, or nothing for a terminal of no known kind. TERM_PROGRAM decides first; inside
/// tmux (or another multiplexer that sets it) the outer terminal's own variables decide.
std::optional<std::string> appID(const Lookup& environment);

}  // namespace TerminalEnvironment

}  // namespace skerrow
