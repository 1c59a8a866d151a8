/*
 * Yields no activity for any event, whatever its kind or percent.
 */
#include "SkerrowKit/Features/Notifications/BatteryTracker.h"

namespace skerrow::BatteryTracker {

std::optional<ActivityItem> activity(const Event&, Date) { return std::nullopt; }

}  // namespace skerrow::BatteryTracker
