#include "SkerrowKit/Agents/AgentMood.h"

namespace skerrow::AgentMoods {

std::string_view rawValue(AgentMood mood)
{
    switch (mood) {
    case AgentMood::idle: return "idle";
    case AgentMood::thinking: return "thinking";
    case AgentMood::approval: return "approval";
    case AgentMood::done: return "done";
    }
    return "idle";
}

std::optional<AgentMood> fromRawValue(std::string_view raw)
{
    for (const auto mood : allCases) {
        if (rawValue(mood) == raw) return mood;
    }
    return std::nullopt;
}

}  // namespace skerrow::AgentMoods
