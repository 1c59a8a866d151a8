#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Island/ActivityLayout.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace skerrow {

/// Every current activity, in first-arrival order. An item handed over again under the same id replaces the
/// queued one in place and keeps its arrival rank.
class ActivityQueue {
public:
    const std::vector<ActivityItem>& items() const { return m_items; }

    void upsert(ActivityItem item);
    void remove(std::string_view id);
    void removeAll(ActivityKind kind);
    /// Removes every item that is no longer live; true when something went.
    bool expire(Date now);
    /// The earliest expiry strictly later than `after`.
    std::optional<Date> nextExpiry(Date after) const;

    /// What the closed island draws at `now` from the live items: the most important kind wins, the newest
    /// within a kind, fitted into `maxWing`. `stars` is the wanted-star count wished for.
    ActivityLayout layout(Date now, double maxWing, int stars) const;
    /// Whether the widest layout at `now` shows the card of the item with this id.
    bool isShownCard(std::string_view id, Date now) const;

    bool operator==(const ActivityQueue&) const = default;

private:
    std::vector<ActivityItem> m_items;
    std::int64_t m_counter = 0;
};

}  // namespace skerrow
