#pragma once

#include "SkerrowKit/Agents/TerminalJump.h"

#include <optional>
#include <string>

namespace skerrow {

/// Brings the place where an agent session runs to the front, as far as this desktop allows: an editor gets its
/// folder link; a terminal is only checked to be still open, since picking a terminal's tab is not possible here.
namespace TerminalFocus {

/// The text to show when it cannot; nothing when it could (or had nothing to check).
std::optional<std::string> bringToFront(const TerminalJump::Target& target);

}  // namespace TerminalFocus
}  // namespace skerrow
