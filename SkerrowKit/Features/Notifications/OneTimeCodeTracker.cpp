/*
 * Keeps the newest fresh code and lets it lapse. ingest drops an expired entry, skips handled and
 * stale messages, and moves lastHandled past fresh messages without a code too. expire covers the
 * time between reads.
 */
#include "SkerrowKit/Features/Notifications/OneTimeCodeTracker.h"

#include <algorithm>

namespace skerrow {

bool OneTimeCodeTracker::ingest(const std::vector<Message>& messages, Date now)
{
    const std::optional<OneTimeCode::Entry> before = entry;
    if (entry && entry->expiresAt <= now) entry.reset();
    const std::optional<Date> handled = lastHandled;
    std::optional<Date> newest = lastHandled;
    const Message* best = nullptr;
    for (const Message& message : messages) {
        const Date date = message.second;
        if (handled && date <= *handled) continue;
        if (now - date >= OneTimeCode::lifetime) continue;
        newest = newest ? std::max(*newest, date) : date;
        if (message.first && (!best || date > best->second)) best = &message;
    }
    lastHandled = newest;
    // min keeps a message dated ahead of now from outliving 120 seconds; one 30 seconds old has 90
    // left.
    if (best) entry = OneTimeCode::Entry{*best->first, std::min(now, best->second) + OneTimeCode::lifetime};
    return entry != before;
}

bool OneTimeCodeTracker::expire(Date now)
{
    if (!entry || entry->expiresAt > now) return false;
    entry.reset();
    return true;
}

}  // namespace skerrow
