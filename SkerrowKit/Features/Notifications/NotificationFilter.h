#pragma once

#include "SkerrowKit/Features/Notifications/MirroredNotification.h"

#include <string>
#include <vector>

namespace skerrow {

/// Which notifications the mirror shows: those of the chosen applications that hold the filter text.
struct NotificationFilter {
    std::vector<std::string> allowedBundleIDs;
    std::string text;

    /// The application is in the list (any letter case) and, when the trimmed text is not empty, the title,
    /// subtitle or body holds it, ignoring case and accents.
    bool matches(const MirroredNotification& notification) const;

    bool operator==(const NotificationFilter&) const = default;
};

}  // namespace skerrow
