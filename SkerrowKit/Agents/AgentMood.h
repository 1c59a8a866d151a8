#pragma once

#include "SkerrowKit/Activity/ActivityKind.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The mood the closed island draws for the agents' activity.
enum class AgentMood { idle, thinking, approval, done };

namespace AgentMoods {

inline constexpr std::array<AgentMood, 4> allCases = {AgentMood::idle, AgentMood::thinking, AgentMood::approval,
                                                      AgentMood::done};

std::string_view rawValue(AgentMood mood);
std::optional<AgentMood> fromRawValue(std::string_view raw);
/// The mood an "agents" activity's tone stands for; nothing for tones the indicator never uses.
std::optional<AgentMood> fromTone(ActivityTone tone);

ActivityTone tone(AgentMood mood);
/// A localisation key; the views look it up.
std::optional<std::string> badge(AgentMood mood);
/// Plain text, not localised.
std::string accessibilityLabel(AgentMood mood);

}  // namespace AgentMoods
}  // namespace skerrow
