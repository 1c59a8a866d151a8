#include "SkerrowKit/Agents/AgentIndicator.h"

namespace skerrow {

std::optional<AgentIndicator> AgentIndicator::make(const std::vector<AgentSession>&, Date) { return std::nullopt; }

}  // namespace skerrow
