#include "SkerrowKit/Island/ActivityQueue.h"

#include <algorithm>

namespace skerrow {

void ActivityQueue::upsert(ActivityItem item)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const ActivityItem& queued) { return queued.id == item.id; });
    if (found != m_items.end()) {
        item.sequence = found->sequence;
        *found = std::move(item);
        return;
    }
    item.sequence = ++m_counter;
    m_items.push_back(std::move(item));
}

void ActivityQueue::remove(std::string_view id)
{
    std::erase_if(m_items, [&](const ActivityItem& item) { return item.id == id; });
}

void ActivityQueue::removeAll(ActivityKind kind)
{
    std::erase_if(m_items, [&](const ActivityItem& item) { return item.kind == kind; });
}

bool ActivityQueue::expire(Date now)
{
    return std::erase_if(m_items, [&](const ActivityItem& item) { return !item.isLive(now); }) > 0;
}

std::optional<Date> ActivityQueue::nextExpiry(Date after) const
{
    std::optional<Date> earliest;
    for (const auto& item : m_items) {
        if (item.expires && *item.expires > after && (!earliest || *item.expires < *earliest)) earliest = item.expires;
    }
    return earliest;
}

}  // namespace skerrow
