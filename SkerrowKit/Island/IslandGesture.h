#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>

namespace skerrow {

/// What a trackpad swipe over the island asks for.
enum class IslandGesture { open, close, next, previous };

/// The phase of a scroll event within a swipe.
enum class SwipePhase { began, changed, ended, momentum };

/// The switch of all island scroll gestures.
namespace ScrollGestures {

inline constexpr std::string_view enabledKey = "islandScrollGestures";

/// The stored value when it is a Bool, else on.
bool isEnabled(const std::optional<nlohmann::json>& stored);

}  // namespace ScrollGestures

}  // namespace skerrow
