#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Preferences of the island's open and close behaviour, and the delays the settings offer.
namespace IslandBehavior {

/// Bool, default true: resting the pointer on the island opens it.
inline constexpr std::string_view openOnHoverKey = "openOnHover";
/// Bool, default true: dragging files over the closed island opens it.
inline constexpr std::string_view openOnDragKey = "openOnDrag";
/// Number of seconds.
inline constexpr std::string_view openDelayKey = "openDelay";
inline constexpr std::string_view closeDelayKey = "closeDelay";
/// Text: the name of the screen chosen for the island.
inline constexpr std::string_view screenKey = "screenName";

inline constexpr std::array<double, 5> openDelayOptions = {0, 0.09, 0.2, 0.4, 0.8};
inline constexpr std::array<double, 6> closeDelayOptions = {0.1, 0.15, 0.3, 0.5, 1, 2};

/// A stored number that is exactly one of the options; anything else gives 0.09.
double openDelay(const std::optional<nlohmann::json>& stored);
/// A stored number that is exactly one of the options; anything else gives 0.15.
double closeDelay(const std::optional<nlohmann::json>& stored);

/// "Na hora" for 0, else whole milliseconds: "90 ms".
std::string openDelayTitle(double seconds);
/// The seconds with one fraction digit in the given ICU locale: "0,5 s" in pt_BR.
std::string closeDelayTitle(double seconds, std::string_view locale);

/// The stored value when it is a Bool, else the default.
bool flag(const std::optional<nlohmann::json>& stored, bool default_);

}  // namespace IslandBehavior
}  // namespace skerrow
