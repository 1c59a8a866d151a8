#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace skerrow {

/// The mood of the agents' activity in the closed island.
enum class AgentMood { idle, thinking, approval, done };

namespace AgentMoods {

inline constexpr std::array<AgentMood, 4> allCases = {AgentMood::idle, AgentMood::thinking, AgentMood::approval,
                                                      AgentMood::done};

/// The case name.
std::string_view rawValue(AgentMood mood);
/// Exactly one of the four case names.
std::optional<AgentMood> fromRawValue(std::string_view raw);

}  // namespace AgentMoods
}  // namespace skerrow
