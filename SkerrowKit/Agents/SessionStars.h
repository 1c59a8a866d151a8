#pragma once

#include <optional>
#include <vector>

namespace skerrow {

struct AgentSession;

namespace SessionStars {

/// The wanted stars of the sessions: those working, and whether one waits for the user (`WantedLevel::stars`).
int stars(const std::vector<AgentSession>& sessions, std::optional<double> usagePercent);

}  // namespace SessionStars
}  // namespace skerrow
