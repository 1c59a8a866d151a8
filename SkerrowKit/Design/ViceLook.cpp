/*
 * Decides from the arguments alone whether a season feature is on and how many usage stars a
 * percentage lights.
 */
#include "SkerrowKit/Design/ViceLook.h"

#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Support/Preferences.h"

#include <cmath>

namespace skerrow {

namespace ViceLook {

bool isOn(std::string_view key, const Preferences& defaults, Date now, const Calendar& calendar)
{
    if (!SeasonLooks::current(defaults, now, calendar)) return false;
    return defaults.boolean(key).value_or(true);
}

bool inSeason(const Preferences& defaults, Date now, const Calendar& calendar)
{
    return SeasonLooks::current(defaults, now, calendar).has_value();
}

}  // namespace ViceLook

int wantedStars(double percent)
{
    // Without this, positive infinity would pass each threshold and light five stars.
    if (!std::isfinite(percent)) return 0;
    int lit = 0;
    // Thresholds are inclusive: 94.9 lights four stars, 95 the fifth.
    for (const double threshold : ViceLook::starThresholds) {
        if (percent >= threshold) ++lit;
    }
    return lit;
}

}  // namespace skerrow
