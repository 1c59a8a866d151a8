#pragma once

#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Island/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow::ViceLook {

/// The task banner a finished agent turn shows while a season look is on; nothing until the banner learns its
/// texts.
std::optional<ActivityItem> bannerActivity(const AgentAlert& alert, Date now);

}  // namespace skerrow::ViceLook
