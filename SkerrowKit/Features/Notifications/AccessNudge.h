#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <string_view>

namespace skerrow {

/// The one reminder, per period of refusal, that the notification store needs full disk access.
struct AccessNudge {
    static constexpr std::string_view activityID = "access.fullDisk";
    static constexpr std::string_view shownKey = "fullDiskNudgeShown";
    static constexpr double duration = 12;

    bool shown = false;

    /// True exactly when the nudge is to show now: the first refusal; an allowed read re-arms it.
    bool update(bool denied);
    static ActivityItem activity(Date now);

    bool operator==(const AccessNudge&) const = default;
};

}  // namespace skerrow
