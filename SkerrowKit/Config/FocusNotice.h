#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The short notice of the closed island when a Focus mode of the desktop turns on or off.
namespace FocusNotice {

/// A newer notice replaces the one shown.
inline constexpr std::string_view activityID = "focus";
inline constexpr TimeInterval duration = 3;

/// The mode's own name as the title (else "Foco"), "Ligado" or "Desligado", gone three seconds after `now`.
ActivityItem activity(bool on, const std::optional<std::string>& name, Date now);

}  // namespace FocusNotice
}  // namespace skerrow
