#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

namespace skerrow {

enum class ActivityWing { left, right };

/// The colour role of an activity; the colours belong to the island views.
enum class ActivityTone { neutral, accent, accent2, success, warning, danger, timer, mic, camera };

/// What an activity is. The raw value is also its priority: a lower value is more important.
enum class ActivityKind : std::int64_t {
    permission = 0,
    timerDone = 1,
    hud = 2,
    otp = 3,
    agentAlert = 4,
    meeting = 5,
    batteryLow = 6,
    usageAlert = 7,
    screenshot = 8,
    watch = 9,
    device = 10,
    notification = 11,
    privacy = 12,
    appBadge = 13,
    timerRunning = 14,
    agents = 15,
    media = 16,
    batteryLevel = 17,
    weather = 18,
    usage = 19,
    presence = 20,
};

namespace ActivityKinds {

inline constexpr std::array<ActivityKind, 21> allCases = {
    ActivityKind::permission, ActivityKind::timerDone,    ActivityKind::hud,          ActivityKind::otp,
    ActivityKind::agentAlert, ActivityKind::meeting,      ActivityKind::batteryLow,   ActivityKind::usageAlert,
    ActivityKind::screenshot, ActivityKind::watch,        ActivityKind::device,       ActivityKind::notification,
    ActivityKind::privacy,    ActivityKind::appBadge,     ActivityKind::timerRunning, ActivityKind::agents,
    ActivityKind::media,      ActivityKind::batteryLevel, ActivityKind::weather,      ActivityKind::usage,
    ActivityKind::presence,
};

constexpr std::int64_t rawValue(ActivityKind kind) { return static_cast<std::int64_t>(kind); }

constexpr std::optional<ActivityKind> fromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 20) return std::nullopt;
    return static_cast<ActivityKind>(raw);
}

constexpr ActivityWing wing(ActivityKind kind)
{
    return kind == ActivityKind::media || kind == ActivityKind::usage ? ActivityWing::left : ActivityWing::right;
}

/// Kinds that take the wide right wing whenever the room allows it (raw values 1, 3 to 10 and 17, and any
/// value above 20).
constexpr bool wideWing(std::int64_t raw)
{
    if (raw > 20) return true;
    if (raw < 0) return false;
    return ((0x207FAu >> raw) & 1u) != 0;
}
constexpr bool wideWing(ActivityKind kind) { return wideWing(rawValue(kind)); }

}  // namespace ActivityKinds

constexpr std::strong_ordering operator<=>(ActivityKind a, ActivityKind b)
{
    return ActivityKinds::rawValue(a) <=> ActivityKinds::rawValue(b);
}

}  // namespace skerrow
