/*
 * Turns successive usage readings into at most one warning item per check. Each provider and
 * window has its own state: a reading below the threshold arms it, and the next one at or above
 * fires and disarms it. With a threshold of 80, the readings 70, 85, 90, 75, 82 fire at 85 and 82.
 */
#include "SkerrowKit/Features/Usage/UsageAlertTracker.h"

#include "SkerrowKit/Activity/ActivityIDs.h"
#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"
#include "SkerrowKit/Support/Localization.h"

#include <cmath>

namespace skerrow {

std::optional<ActivityItem> UsageAlertTracker::check(const std::optional<UsageGlance>& glance, UsageGlanceAlert alert,
                                                     const UsageGlanceSettings& settings, Date now,
                                                     const Calendar& calendar)
{
    const auto threshold = UsageGlanceOptions::threshold(alert);
    if (!glance || !threshold) {
        m_states.clear();
        return std::nullopt;
    }
    // Values that are not numbers are no entries, so they neither arm nor fire.
    std::optional<double> peak;
    for (const auto& entry : UsageGlanceLook::entries(*glance)) {
        State& state = m_states[UsageGlanceLook::key(glance->source, entry.kind)];
        // Compares with the previous reading, so small drifts do not add up. Disarming comes
        // before the threshold test, so a low reading of the new window arms it again at once.
        if (state.resetsAt && entry.resetsAt && std::abs(*state.resetsAt - *entry.resetsAt) > resetTolerance) {
            state.armed = false;
        }
        state.resetsAt = entry.resetsAt;
        if (entry.used < *threshold) {
            state.armed = true;
        } else if (state.armed) {
            state.armed = false;
            // Windows that cross in the same check share one alert, titled with the highest value.
            if (!peak || entry.used > *peak) peak = entry.used;
        }
    }
    if (!peak) return std::nullopt;
    return ActivityItem(std::string(ActivityIDs::usageAlert), ActivityKind::usageAlert,
                        L("Uso em %ld %%", static_cast<long>(UsageGlanceLook::rounded(*peak))),
                        UsageGlanceLook::accessibilityLabel(*glance, settings, now, calendar), "exclamationmark",
                        ActivityTone::warning, now + duration);
}

}  // namespace skerrow
