#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <map>
#include <optional>
#include <string>

namespace skerrow {

/// Raises a short warning when a usage window climbs to the chosen level: once per crossing, never on the first
/// reading of a window, and not for a stale high reading of a window that just renewed.
class UsageAlertTracker {
public:
    static constexpr TimeInterval duration = 6;
    /// A renewal time that moves further than this is a new window.
    static constexpr TimeInterval resetTolerance = 60;

    /// The alert item, when a window of the glance crossed the level; the states follow each reading. No glance
    /// or the level `nunca` forgets every state.
    std::optional<ActivityItem> check(const std::optional<UsageGlance>& glance, UsageGlanceAlert alert,
                                      const UsageGlanceSettings& settings, Date now, const Calendar& calendar);

    bool operator==(const UsageAlertTracker&) const = default;

private:
    struct State {
        bool armed = false;
        std::optional<Date> resetsAt;
        bool operator==(const State&) const = default;
    };
    std::map<std::string, State> m_states;
};

}  // namespace skerrow
