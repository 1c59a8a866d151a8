#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace skerrow {

/// The user's battery alert settings.
struct BatterySettings {
    static constexpr std::string_view enabledKey = "batteryAlerts";
    static constexpr std::string_view thresholdKey = "batteryLowThreshold";
    /// The only thresholds accepted, as the settings offer them.
    static constexpr std::array<int, 4> thresholdOptions = {10, 15, 20, 30};
    static constexpr int defaultThreshold = 20;

    bool enabled = true;
    /// The low-battery level in percent.
    int threshold = defaultThreshold;

    /// From the stored values: alerts on when absent, and the default threshold unless one of the options is stored.
    static BatterySettings stored(std::optional<bool> enabled, std::optional<int> threshold);

    bool operator==(const BatterySettings&) const = default;
};

}  // namespace skerrow
