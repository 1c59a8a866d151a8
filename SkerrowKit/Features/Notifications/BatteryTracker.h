#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string_view>

namespace skerrow {

/// Battery notices of the internal battery.
namespace BatteryTracker {

inline constexpr std::string_view powerID = "power";
inline constexpr std::string_view lowID = "battery-low";
inline constexpr std::string_view levelID = "battery-level";

struct Event {
    enum class Kind { plugged, unplugged, low, lowCleared };

    Kind kind = Kind::plugged;
    /// The charge in percent, except for `lowCleared`.
    int percent = 0;

    bool operator==(const Event&) const = default;
};

/// The notice of an event; nothing until the battery notices learn their texts.
std::optional<ActivityItem> activity(const Event& event, Date now);

/// The id whose activity the event replaces or removes.
constexpr std::string_view activityID(const Event& event)
{
    return event.kind == Event::Kind::low || event.kind == Event::Kind::lowCleared ? lowID : powerID;
}

}  // namespace BatteryTracker
}  // namespace skerrow
