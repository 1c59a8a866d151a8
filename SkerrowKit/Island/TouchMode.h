#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The user's choice of touch mode.
enum class TouchOverride { automatic, on, off };

namespace TouchOverrides {

inline constexpr std::array<TouchOverride, 3> allCases = {TouchOverride::automatic, TouchOverride::on,
                                                          TouchOverride::off};

std::string_view rawValue(TouchOverride value);
std::optional<TouchOverride> fromRawValue(std::string_view raw);
/// "on" and "off" exactly; anything else, or nothing, follows the screen.
TouchOverride resolve(const std::optional<std::string>& stored);

}  // namespace TouchOverrides

/// In touch mode the island neither opens on hover nor closes when the pointer leaves, and its hit targets are
/// at least `minimumTarget` points.
namespace TouchMode {

inline constexpr std::string_view key = "touch.mode";
inline constexpr double minimumTarget = 44;

bool isOn(bool touchCapable, TouchOverride userOverride);
constexpr bool opensOnHover(bool userWants, bool touch) { return userWants && !touch; }
constexpr bool closesOnMouseExit(bool touch) { return !touch; }
/// A hit-target size raised to `minimumTarget` in touch mode.
double target(double size, bool on);

}  // namespace TouchMode

}  // namespace skerrow
