/*
 * Keeps a badge and a name per application id and turns them into at most one island item. The
 * watched list gates everything: update ignores ids outside it, and setWatched drops the badges of
 * ids that leave it. Both report whether stored state changed, and activity rebuilds the item from
 * that state on each call.
 */
#include "SkerrowKit/Features/Notifications/AppBadgeState.h"

#include "SkerrowKit/Features/Notifications/AppBadge.h"

#include <algorithm>

namespace skerrow {

bool AppBadgeState::setWatched(std::vector<std::string> ids)
{
    const bool listChanged = ids != watched;
    watched = std::move(ids);
    const std::size_t before = badges.size();
    std::erase_if(badges, [this](const auto& badge) {
        return std::find(watched.begin(), watched.end(), badge.first) == watched.end();
    });
    return listChanged || badges.size() != before;
}

bool AppBadgeState::update(const std::string& bundleID, const std::optional<std::string>& name,
                           const std::optional<std::string>& label)
{
    if (std::find(watched.begin(), watched.end(), bundleID) == watched.end()) return false;
    const auto oldBadges = badges;
    const auto oldNames = names;
    // A missing name keeps the stored one, while a missing label below removes the badge.
    if (name) names[bundleID] = *name;
    if (label && !label->empty()) badges[bundleID] = *label;
    else badges.erase(bundleID);
    return badges != oldBadges || names != oldNames;
}

std::optional<ActivityItem> AppBadgeState::activity() const
{
    std::vector<std::string> shown;
    // The map is sorted by id, so walking the watched list instead gives display order: with "b"
    // watched before "a", "b" leads.
    for (const std::string& id : watched) {
        if (badges.contains(id)) shown.push_back(id);
    }
    if (shown.empty()) return std::nullopt;
    const std::string& first = badges.at(shown.front());
    std::string detail;
    for (const std::string& id : shown) {
        const auto name = names.find(id);
        if (!detail.empty()) detail += ". ";
        detail += AppBadge::spoken(name != names.end() ? name->second : id, badges.at(id));
    }
    return ActivityItem(std::string(AppBadge::activityID), ActivityKind::appBadge,
                        AppBadge::count(first) ? first : std::string(), detail, shown.front(), ActivityTone::danger);
}

}  // namespace skerrow
