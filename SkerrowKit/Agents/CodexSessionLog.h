#pragma once

#include <string_view>

namespace skerrow {

/// Codex sessions read from the agent's own session logs.
namespace CodexSessionLog {

/// Bool preference: show the Codex sessions found in their logs; off when absent.
inline constexpr std::string_view enabledKey = "codexSessionsEnabled";

}  // namespace CodexSessionLog
}  // namespace skerrow
