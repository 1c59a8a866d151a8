#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace skerrow {

/// Bluetooth devices as the island names and draws them.
namespace Bluetooth {

/// The switch of the device notices and of the accessory batteries; off when absent.
inline constexpr std::string_view enabledKey = "bluetoothEnabled";
/// Seconds a device stays without a newer event before its event is announced.
inline constexpr double settle = 1.0;
/// Seconds a device notice shows.
inline constexpr double noticeDuration = 4.0;
/// Most characters of a device name kept.
inline constexpr std::size_t nameLimit = 64;

enum class Kind { audio, keyboard, mouse, other };

/// From the major and minor device class of the class of device.
Kind kind(std::uint32_t major, std::uint32_t minor);
/// The kind from a whole class of device: the major class in bits 8 to 12, the minor in bits 2 to 7.
Kind kindOfClass(std::uint32_t classOfDevice);
/// The symbol that depicts a device, by its name first and then by its kind.
std::string symbol(std::string_view name, Kind kind);
/// A name a device reports, on one line, trimmed and bounded; devices may send anything.
std::string cleanName(std::string_view name);

}  // namespace Bluetooth
}  // namespace skerrow
