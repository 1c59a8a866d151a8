/*
 * Translates an agent mood to and from its raw string and its activity tone, and gives it a badge
 * and a spoken label. `tone` and `fromTone` are separate switches over the same four pairs, so a
 * change to one must be mirrored in the other for a mood to survive the round trip. The functions
 * keep no state beyond the constant name table.
 */
#include "SkerrowKit/Agents/AgentMood.h"

namespace skerrow::AgentMoods {
namespace {

// Indexed by the enum's value, while `fromRawValue` uses the same index into `allCases`: the enum,
// `allCases` and this table must keep one order.
constexpr std::array<std::string_view, 4> rawValues = {"idle", "thinking", "approval", "done"};

}  // namespace

std::string_view rawValue(AgentMood mood) { return rawValues[static_cast<std::size_t>(mood)]; }

std::optional<AgentMood> fromRawValue(std::string_view raw)
{
    for (std::size_t index = 0; index < rawValues.size(); ++index) {
        if (rawValues[index] == raw) return allCases[index];
    }
    return std::nullopt;
}

std::optional<AgentMood> fromTone(ActivityTone tone)
{
    switch (tone) {
    case ActivityTone::accent: return AgentMood::idle;
    case ActivityTone::accent2: return AgentMood::thinking;
    case ActivityTone::success: return AgentMood::done;
    case ActivityTone::warning: return AgentMood::approval;
    // `ActivityTone::neutral`, for one, has no mood.
    default: return std::nullopt;
    }
}

ActivityTone tone(AgentMood mood)
{
    switch (mood) {
    case AgentMood::idle: return ActivityTone::accent;
    case AgentMood::thinking: return ActivityTone::accent2;
    case AgentMood::approval: return ActivityTone::warning;
    case AgentMood::done: return ActivityTone::success;
    }
    return ActivityTone::accent;
}

std::optional<std::string> badge(AgentMood mood)
{
    if (mood == AgentMood::approval) return "Aprovar?";
    return std::nullopt;
}

std::string accessibilityLabel(AgentMood mood)
{
    switch (mood) {
    case AgentMood::idle: return "Agente ocioso";
    case AgentMood::thinking: return "Agente pensando";
    case AgentMood::approval: return "Agente pedindo aprovação";
    case AgentMood::done: return "Agente pronto";
    }
    return {};
}

}  // namespace skerrow::AgentMoods
