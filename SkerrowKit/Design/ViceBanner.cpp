/*
 * Answers each alert with no banner, whatever the alert or the time.
 */
#include "SkerrowKit/Design/ViceBanner.h"

namespace skerrow::ViceLook {

std::optional<ActivityItem> bannerActivity(const AgentAlert&, Date) { return std::nullopt; }

}  // namespace skerrow::ViceLook
