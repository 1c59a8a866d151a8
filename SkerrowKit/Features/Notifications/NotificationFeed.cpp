/*
 * Filters record batches against a moving mark so that each id is handed on once. With the mark at
 * 10, records 12, 9 and 11 and both positions at 14, ingest returns 11 and 12 and leaves the mark
 * at 14.
 */
#include "SkerrowKit/Features/Notifications/NotificationFeed.h"

#include <algorithm>

namespace skerrow {

std::vector<MirroredNotification> NotificationFeed::ingest(std::vector<MirroredNotification> records,
                                                           std::optional<std::int64_t> latest,
                                                           std::optional<std::int64_t> steppedOver)
{
    if (!lastRecID) {
        // An empty store sets the mark to 0, so the next ingest passes its first positive ids as
        // new.
        lastRecID = latest.value_or(0);
        return {};
    }
    if (latest && *latest < *lastRecID) {
        lastRecID = latest;
        return {};
    }
    const std::int64_t mark = *lastRecID;
    std::erase_if(records, [mark](const MirroredNotification& record) { return record.recID <= mark; });
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.recID < b.recID; });
    // Sorted above, so the last record holds the highest id.
    if (!records.empty()) lastRecID = records.back().recID;
    // Records the read went past without decoding them are not read again.
    if (steppedOver && *steppedOver > *lastRecID && (!latest || *steppedOver <= *latest)) lastRecID = steppedOver;
    return records;
}

}  // namespace skerrow
