#pragma once

#include "SkerrowKit/Activity/ActivityKind.h"
#include "SkerrowKit/Activity/NotificationCard.h"
#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

/// One live thing the closed island can show, handed to the island model by the feature that owns it.
struct ActivityItem {
    std::string id;
    ActivityKind kind = ActivityKind::permission;
    std::string title;
    std::optional<std::string> detail;
    /// A symbol name; for mirrored notifications and Dock badges the source application's identifier.
    std::optional<std::string> symbol;
    ActivityTone tone = ActivityTone::neutral;
    std::optional<Date> expires;
    bool wide = false;
    std::optional<double> progress;
    std::optional<NotificationCard> card;
    bool vice = false;
    /// Arrival order, set by the queue only.
    std::int64_t sequence = 0;

    ActivityItem() = default;
    ActivityItem(std::string id, ActivityKind kind, std::string title, std::optional<std::string> detail = std::nullopt,
                 std::optional<std::string> symbol = std::nullopt, ActivityTone tone = ActivityTone::neutral,
                 std::optional<Date> expires = std::nullopt, bool wide = false,
                 std::optional<double> progress = std::nullopt)
        : id(std::move(id)),
          kind(kind),
          title(std::move(title)),
          detail(std::move(detail)),
          symbol(std::move(symbol)),
          tone(tone),
          expires(expires),
          wide(wide),
          progress(progress)
    {
    }

    bool isLive(Date at) const { return !expires || *expires > at; }

    bool operator==(const ActivityItem&) const = default;
};

}  // namespace skerrow
