/*
 * Holds the queued activities in one vector and picks from it what the closed island draws. An
 * expired item stays in the vector until expire() runs, so layout() filters by isLive() itself and
 * is right even before that cleanup. nextExpiry() tells a caller when the next such change is due.
 * The arrival number given in upsert() decides between items of one kind.
 */
#include "SkerrowKit/Island/ActivityQueue.h"

#include <algorithm>

namespace skerrow {

void ActivityQueue::upsert(ActivityItem item)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const ActivityItem& queued) { return queued.id == item.id; });
    if (found != m_items.end()) {
        // Copied before the overwrite, so an update doesn't move the item ahead of newer ones:
        // with a at 1 and b at 2, updating a leaves b first within their kind.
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
        // Items without an expiry are skipped, and so are those due exactly at `after`.
        if (item.expires && *item.expires > after && (!earliest || *item.expires < *earliest)) earliest = item.expires;
    }
    return earliest;
}

ActivityLayout ActivityQueue::layout(Date now, double maxWing, int stars) const
{
    // The pointers refer into m_items, which stays unchanged during this const call; the chosen
    // items are copied out.
    std::vector<const ActivityItem*> live;
    live.reserve(m_items.size());
    for (const auto& item : m_items) {
        if (item.isLive(now)) live.push_back(&item);
    }
    // Kinds declared earlier in ActivityKind rank first.
    std::stable_sort(live.begin(), live.end(), [](const ActivityItem* a, const ActivityItem* b) {
        if (a->kind == b->kind) return a->sequence > b->sequence;
        return a->kind < b->kind;
    });

    const auto first = [&](auto&& accepts) -> std::optional<ActivityItem> {
        for (const ActivityItem* item : live) {
            if (accepts(item->kind)) return *item;
        }
        return std::nullopt;
    };
    ActivityLayout chosen;
    chosen.right = first([](ActivityKind kind) {
        return kind != ActivityKind::media && kind != ActivityKind::usage && kind != ActivityKind::presence;
    });
    // Agents or a notification with a card on the right leave the face empty.
    const bool rightKeepsFaceAway = chosen.right &&
                                    (chosen.right->kind == ActivityKind::agents ||
                                     (chosen.right->kind == ActivityKind::notification && chosen.right->card));
    if (!rightKeepsFaceAway) chosen.face = first([](ActivityKind kind) { return kind == ActivityKind::presence; });
    chosen.left = first([](ActivityKind kind) { return kind == ActivityKind::media; });
    chosen.usage = first([](ActivityKind kind) { return kind == ActivityKind::usage; });
    // Stars appear only when neither media nor usage is chosen; a wish for 7 gives 5, and -1 gives
    // 0.
    if (!chosen.left && !chosen.usage) chosen.stars = std::clamp(stars, 0, 5);
    return chosen.fitted(maxWing);
}

bool ActivityQueue::isShownCard(std::string_view id, Date now) const
{
    const auto card = layout(now, ActivityLayout::wideWing, 0).cardItem();
    return card && card->id == id;
}

}  // namespace skerrow
