/*
 * Builds the short-lived island notice for a Focus change.
 */
#include "SkerrowKit/Config/FocusNotice.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

ActivityItem FocusNotice::activity(bool on, const std::optional<std::string>& name, Date now)
{
    // Only a missing name falls back to the localized title; an empty one is kept.
    return ActivityItem(std::string(activityID), ActivityKind::device, name ? *name : L("Foco"),
                        on ? L("Ligado") : L("Desligado"), std::string(on ? "moon.fill" : "moon"),
                        ActivityTone::neutral, now + duration, false, std::nullopt);
}

}  // namespace skerrow
