#pragma once

#include "SkerrowKit/Features/Notifications/OneTimeCode.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skerrow {

/// Which code is current: the newest fresh one, each message handled once, gone two minutes after it came.
struct OneTimeCodeTracker {
    /// A message: its code, if any, and when it came.
    using Message = std::pair<std::optional<std::string>, Date>;

    std::optional<OneTimeCode::Entry> entry;
    /// The newest message already taken into account.
    std::optional<Date> lastHandled;

    /// Takes the messages in (newest first, as read); whether `entry` changed.
    bool ingest(const std::vector<Message>& messages, Date now);
    /// Drops an expired code; whether it did.
    bool expire(Date now);
    /// Drops the code; the handled messages stay handled.
    void clear() { entry.reset(); }

    bool operator==(const OneTimeCodeTracker&) const = default;
};

}  // namespace skerrow
