#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Downloads/DownloadSnapshot.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace skerrow {

/// Times the downloads the watch sees running and, once one has become a finished file, gives the notice of how
/// long it took, once per file.
struct DownloadDurationTracker {
    /// Vanished downloads are kept this long for their finished file to be matched.
    static constexpr TimeInterval forgetAfter = 3600;
    /// A file that arrived longer ago than this is not announced.
    static constexpr TimeInterval arrivalWindow = 60;
    static constexpr std::size_t announcedLimit = 50;

    /// Display name of a running download to when it was first seen.
    std::map<std::string, Date> seen;
    /// "<path>@<whole seconds of its arrival>" of the files already announced.
    std::set<std::string> announced;
    bool primed = false;

    /// The notice to show for this snapshot, if any. Downloads running at the very first update are timed from
    /// the second one.
    std::optional<ActivityItem> update(const DownloadSnapshot& snapshot, Date now);

    /// The names of the downloads being timed, running or vanished.
    std::set<std::string> names() const;

    bool operator==(const DownloadDurationTracker&) const = default;
};

}  // namespace skerrow
