#pragma once

#include "SkerrowKit/Features/Bluetooth/Bluetooth.h"

#include <string>

namespace skerrow {

/// A device that connected or disconnected.
struct BluetoothEvent {
    /// The device's address as the system writes it: its identity.
    std::string address;
    /// May be empty.
    std::string name;
    Bluetooth::Kind kind = Bluetooth::Kind::other;
    bool connected = false;

    bool operator==(const BluetoothEvent&) const = default;
};

}  // namespace skerrow
