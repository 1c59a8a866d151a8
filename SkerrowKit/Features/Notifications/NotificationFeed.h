#pragma once

#include "SkerrowKit/Features/Notifications/MirroredNotification.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace skerrow {

/// The last record handed on, so that each notification is shown at most once.
struct NotificationFeed {
    /// The highest record id handed on, or the mark taken at the first read.
    std::optional<std::int64_t> lastRecID;

    /// The records above the mark, ascending. The first ingest only takes the mark; a `latest` below the mark
    /// (the store was emptied or replaced) moves the mark down. `steppedOver` is the highest record the read
    /// went past, decoded or not: the mark follows it so that undecodable records are not read again forever.
    std::vector<MirroredNotification> ingest(std::vector<MirroredNotification> records,
                                             std::optional<std::int64_t> latest,
                                             std::optional<std::int64_t> steppedOver = std::nullopt);
    void reset() { lastRecID.reset(); }

    bool operator==(const NotificationFeed&) const = default;
};

}  // namespace skerrow
