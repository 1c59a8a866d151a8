/*
 * Builds the screenshot activity with the same id and kind each time.
 */
#include "SkerrowKit/Features/Tray/Screenshots.h"

namespace skerrow::Screenshots {

ActivityItem activity(const std::string&, Date)
{
    return ActivityItem(std::string(activityID), ActivityKind::screenshot, "");
}

}  // namespace skerrow::Screenshots
