#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The answer to one waiting permission request. The app writes it on the held connection as "allow", "deny"
/// or nothing (terminal); the hook helper reads that back and prints the agent's hook output.
enum class PermissionDecision { allow, deny, terminal };

namespace PermissionDecisions {

inline constexpr std::array<PermissionDecision, 3> allCases = {PermissionDecision::allow, PermissionDecision::deny,
                                                               PermissionDecision::terminal};

std::string_view rawValue(PermissionDecision decision);
/// Exactly "allow", "deny" or "terminal", letter case included.
std::optional<PermissionDecision> fromRawValue(std::string_view raw);

/// The decision carried by the bytes the helper read: "allow" or "deny" once trimmed, letter case included;
/// anything else (nothing, an unknown word, bytes that are not UTF-8) leaves the answer to the terminal.
PermissionDecision fromReply(std::string_view bytes);

/// The compact JSON a PermissionRequest hook prints for an allow or a deny; nothing for terminal, so that the
/// agent's own prompt decides.
std::optional<std::string> hookOutput(PermissionDecision decision);

}  // namespace PermissionDecisions
}  // namespace skerrow
