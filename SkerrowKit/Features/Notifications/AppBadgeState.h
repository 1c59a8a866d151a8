#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Every watched application's badge and name, and the one island item they make.
struct AppBadgeState {
    /// In display order.
    std::vector<std::string> watched;
    /// Only watched applications with a badge.
    std::map<std::string, std::string> badges;
    /// As last seen; kept for applications no longer watched.
    std::map<std::string, std::string> names;

    AppBadgeState() = default;
    explicit AppBadgeState(std::vector<std::string> watched) : watched(std::move(watched)) {}

    /// Whether the list or the badges changed.
    bool setWatched(std::vector<std::string> ids);
    /// One application's result: a name replaces the stored one, an empty or missing label removes the badge.
    bool update(const std::string& bundleID, const std::optional<std::string>& name,
                const std::optional<std::string>& label);
    /// The first badged application's count and icon, every badge's sentence; nothing without badges.
    std::optional<ActivityItem> activity() const;

    bool operator==(const AppBadgeState&) const = default;
};

}  // namespace skerrow
