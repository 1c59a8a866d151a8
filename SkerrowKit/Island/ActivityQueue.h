#pragma once

#include "SkerrowKit/Island/ActivityItem.h"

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

    bool operator==(const ActivityQueue&) const = default;

private:
    std::vector<ActivityItem> m_items;
    std::int64_t m_counter = 0;
};

}  // namespace skerrow
