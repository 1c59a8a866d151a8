#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <string>
#include <string_view>

namespace skerrow {

/// The activity of a new screenshot; its texts arrive with the screenshot watch.
namespace Screenshots {

inline constexpr std::string_view activityID = "screenshot";

ActivityItem activity(const std::string& url, Date now);

}  // namespace Screenshots
}  // namespace skerrow
