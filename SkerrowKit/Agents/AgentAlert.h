#pragma once

#include "SkerrowKit/Island/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>

namespace skerrow {

/// One notice about an agent session that the island shows as an activity.
struct AgentAlert {
    enum class Kind { finished, failed, needsYou };

    Kind kind = Kind::finished;
    std::string sessionID;

    /// The alert's activity; nothing until the alerts learn their texts.
    std::optional<ActivityItem> activity(Date now) const;

    bool operator==(const AgentAlert&) const = default;
};

}  // namespace skerrow
