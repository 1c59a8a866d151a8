#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

struct AgentAlert;

/// The season looks' banner for an agent's finished turn, in the place of the notification card.
namespace TaskBanner {

/// Only a finished turn raises the banner.
bool triggers(const AgentAlert& alert);
/// The banner's second line: the project and the turn's duration, joined by " · "; either may be missing.
std::string subtitle(std::string_view project, std::optional<double> duration);
/// The banner's activity: it takes the place of a mirrored notification card for `ViceLook::bannerDuration`
/// seconds.
ActivityItem activity(const AgentAlert& alert, Date now);

}  // namespace TaskBanner
}  // namespace skerrow
