#pragma once

#include "SkerrowKit/Features/Notifications/SystemDatabase.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Reads, strictly read-only, the messages received in the last two minutes, each with its code.
struct MessagesDatabase {
    struct Message {
        std::optional<std::string> code{};
        Date date{};

        bool operator==(const Message&) const = default;
    };

    struct Outcome {
        enum class Kind { read, noAccess, unavailable };
        Kind kind = Kind::unavailable;
        /// Newest first.
        std::vector<Message> messages{};

        bool operator==(const Outcome&) const = default;
    };

    std::string path{};
    SystemDatabase::StatFile stat{};

    /// "~/Library/Messages/chat.db" under `home`.
    static std::string defaultPath(const std::string& home);

    Outcome checkAccess() const;
    /// At most 10 received messages later than `now` minus two minutes, newest first.
    Outcome recentCodes(Date now) const;
    /// The later modification time of the store and its write-ahead log; nothing when neither is there.
    std::optional<Date> lastModified() const;
};

}  // namespace skerrow
