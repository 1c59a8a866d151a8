#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Battery/BatteryReading.h"
#include "SkerrowKit/Features/Battery/BatterySettings.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The internal battery between readings: the always-visible level and the one-off notices (plugged in, unplugged,
/// low, low over).
class BatteryTracker {
public:
    static constexpr std::string_view powerID = "power";
    static constexpr std::string_view lowID = "battery-low";
    static constexpr std::string_view levelID = "battery-level";
    /// Whether the level shows at all times; false when absent.
    static constexpr std::string_view levelKey = "batteryAlwaysVisible";
    /// Seconds the plugged and unplugged notices show.
    static constexpr double powerDuration = 3.0;
    /// The low threshold of the level's colour while battery alerts are off.
    static constexpr int quietThreshold = 10;

    struct Event {
        enum class Kind { plugged, unplugged, low, lowCleared };

        Kind kind = Kind::plugged;
        /// The reading's charge in percent; 0 for `lowCleared`.
        int percent = 0;

        bool operator==(const Event&) const = default;
    };

    /// Replace the level activity with `item` (none removes it), or leave what shows.
    struct LevelUpdate {
        bool keep = false;
        std::optional<ActivityItem> item;

        static LevelUpdate kept() { return {.keep = true, .item = std::nullopt}; }
        static LevelUpdate set(std::optional<ActivityItem> item) { return {.keep = false, .item = std::move(item)}; }
        bool operator==(const LevelUpdate&) const = default;
    };

    /// The level after a refresh: one failed read leaves it, a second in a row removes it.
    LevelUpdate levelUpdate(const std::optional<BatteryReading>& reading, bool alwaysVisible,
                            const BatterySettings& settings);
    /// The events a reading gives, power change first; none for the first reading's power state.
    std::vector<Event> apply(const BatteryReading& reading, const BatterySettings& settings);
    bool lowActive() const { return m_lowActive; }

    static std::optional<ActivityItem> levelActivity(const std::optional<BatteryReading>& reading, bool alwaysVisible,
                                                     int lowThreshold);
    /// The notice of an event; none for `lowCleared`, which removes the low notice.
    static std::optional<ActivityItem> activity(const Event& event, Date now);
    static std::string symbol(int percent, bool onPower);
    /// The id whose activity the event replaces or removes.
    static constexpr std::string_view activityID(const Event& event)
    {
        return event.kind == Event::Kind::low || event.kind == Event::Kind::lowCleared ? lowID : powerID;
    }

    bool operator==(const BatteryTracker&) const = default;

private:
    std::optional<BatteryReading> m_last;
    int m_missingReads = 0;
    bool m_lowActive = false;
};

}  // namespace skerrow
