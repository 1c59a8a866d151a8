#pragma once

#include "SkerrowKit/Features/Notifications/MirroredNotification.h"
#include "SkerrowKit/Features/Notifications/SystemDatabase.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skerrow {

/// Reads, strictly read-only, the newest records of the notification centre's store.
struct NotificationDatabase {
    static constexpr int limit = 50;

    struct Outcome {
        enum class Kind { read, noAccess, unavailable };
        Kind kind = Kind::unavailable;
        /// Ascending by record id.
        std::vector<MirroredNotification> items{};
        /// The highest record id in the store.
        std::optional<std::int64_t> latest{};
        /// The highest record the read went past, decoded or not.
        std::optional<std::int64_t> steppedOver{};

        bool operator==(const Outcome&) const = default;
    };

    std::string path{};
    /// The log of the reader; it never carries a title or a body.
    std::function<void(const std::string&)> log{};
    SystemDatabase::StatFile stat{};
    /// The current time, for records without a delivery date.
    std::function<Date()> now{};

    /// "~/Library/Group Containers/group.com.apple.usernoted/db2/db" under `home`.
    static std::string defaultPath(const std::string& home);

    /// A read with no items when the store opens, else why not.
    Outcome checkAccess() const;
    /// The records after `after` (at most `limit`); the first read (no `after`) only tells the latest id.
    Outcome read(std::optional<std::int64_t> after) const;
};

}  // namespace skerrow
