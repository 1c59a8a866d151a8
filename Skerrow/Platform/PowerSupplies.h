#pragma once

#include <string>

namespace skerrow {

/// The kernel's power supplies (/sys/class/power_supply): a battery of the machine itself, not of a mouse or a
/// headset (those say "Device" as their scope).
namespace PowerSupplies {

bool hasInternalBattery(const std::string& folder = "/sys/class/power_supply");

}  // namespace PowerSupplies
}  // namespace skerrow
