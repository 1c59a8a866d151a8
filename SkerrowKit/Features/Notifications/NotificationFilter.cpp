#include "SkerrowKit/Features/Notifications/NotificationFilter.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {

bool NotificationFilter::matches(const MirroredNotification& notification) const
{
    const std::string app = TextUnits::lowercased(notification.bundleID);
    const bool allowed = std::any_of(allowedBundleIDs.begin(), allowedBundleIDs.end(),
                                     [&](const std::string& id) { return TextUnits::lowercased(id) == app; });
    if (!allowed) return false;
    const std::string wanted = TextUnits::trimmed(text);
    if (wanted.empty()) return true;
    // Each field on its own: a hit across the joins of the full text is no hit.
    return TextUnits::containsForSearch(notification.title, wanted) ||
           TextUnits::containsForSearch(notification.subtitle, wanted) ||
           TextUnits::containsForSearch(notification.body, wanted);
}

}  // namespace skerrow
