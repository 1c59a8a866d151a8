#include "SkerrowKit/Agents/AgentAlert.h"

namespace skerrow {

std::optional<ActivityItem> AgentAlert::activity(Date) const { return std::nullopt; }

}  // namespace skerrow
