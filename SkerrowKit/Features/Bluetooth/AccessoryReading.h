#pragma once

#include <string>

namespace skerrow {

/// One Bluetooth accessory's battery level, as the system card lists it.
struct AccessoryReading {
    /// At or below this level the accessory counts as low.
    static constexpr int lowThreshold = 20;

    /// The device's address, or its product name when it has none; also its identity.
    std::string address;
    std::string name;
    /// 0 to 100.
    int percent = 0;

    AccessoryReading(std::string address, std::string name, int percent);

    bool isLow() const { return percent <= lowThreshold; }
    bool operator==(const AccessoryReading&) const = default;
};

}  // namespace skerrow
