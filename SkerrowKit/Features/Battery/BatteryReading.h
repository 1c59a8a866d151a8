#pragma once

namespace skerrow {

/// One read of the internal battery.
struct BatteryReading {
    /// The charge in percent as read, not clamped.
    int percent = 0;
    /// The machine draws power from the mains.
    bool onPower = false;

    bool operator==(const BatteryReading&) const = default;
};

}  // namespace skerrow
