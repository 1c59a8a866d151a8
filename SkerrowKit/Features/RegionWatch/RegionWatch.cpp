/*
 * Builds the two notices of a region watch and works out how large to capture the region. Both
 * notices share one activity ID and differ in title, symbol and tone.
 */
#include "SkerrowKit/Features/RegionWatch/RegionWatch.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow::RegionWatch {

ActivityItem activity(const std::string& appName, Date now)
{
    return ActivityItem(std::string(activityID), ActivityKind::watch, L("Mudou"), appName, "eye", ActivityTone::success,
                        now + noticeDuration);
}

ActivityItem goneActivity(const std::string& appName, Date now)
{
    return ActivityItem(std::string(activityID), ActivityKind::watch, L("Vigia parou"), appName, "eye.slash",
                        ActivityTone::warning, now + noticeDuration);
}

Size captureSize(Size region)
{
    // Width sets the scale for both sides: 600 by 300 gives 480 / 600 = 0.8, so 480 by 240, and
    // 100 by 50 meets the cap of 2. A width under 1 skips the division.
    const double scale = region.width < 1 ? 2 : std::min(maxCaptureWidth / region.width, 2.0);
    return {std::max(1.0, std::trunc(scale * region.width)), std::max(1.0, std::trunc(scale * region.height))};
}

}  // namespace skerrow::RegionWatch
