#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace skerrow {

/// The volume display's constants and the activity it shows.
namespace SystemHUD {

inline constexpr std::string_view enabledKey = "volumeHUDEnabled";
inline constexpr std::string_view activityID = "hud-volume";
/// Seconds an activity lives.
inline constexpr TimeInterval duration = 1.5;
/// Quiet seconds after the last change of a burst before it shows.
inline constexpr TimeInterval settle = 0.08;
/// The longest wait after the first change of a burst.
inline constexpr TimeInterval maxWait = 0.25;
/// The smallest change of level (0 … 1) that counts.
inline constexpr double minStep = 0.005;

/// True unless a Bool false is stored.
bool isEnabled(const std::optional<nlohmann::json>& stored);
std::string_view symbol(double level, bool muted);
int percent(double level);

}  // namespace SystemHUD

/// The volume of one output device as read.
struct VolumeReading {
    std::uint32_t device = 0;
    double level = 0;
    bool muted = false;

    VolumeReading() = default;
    /// The level kept within 0 … 1.
    VolumeReading(std::uint32_t device, double level, bool muted);

    double shown() const { return muted ? 0 : level; }
    bool operator==(const VolumeReading&) const = default;
};

namespace SystemHUD {
ActivityItem activity(const VolumeReading& reading, Date now);
}

/// Turns the readings into one activity per burst of changes: never for the first reading of a device, a change
/// too small to see, or a change made while the island is open.
struct VolumeHUDGate {
    struct Pending {
        VolumeReading reading;
        Date first;
        Date last;
    };

    std::optional<VolumeReading> baseline;
    std::optional<Pending> pending;
    std::optional<Date> ignoreUntil;

    void observe(const VolumeReading& reading, Date now);
    void suppress(TimeInterval seconds, Date now) { ignoreUntil = now + seconds; }
    std::optional<Date> nextDue() const;
    /// Takes the pending change once due; the activity only when it is a real change, shown and not open.
    std::optional<ActivityItem> due(Date now, bool enabled, bool islandOpen);
};

}  // namespace skerrow
