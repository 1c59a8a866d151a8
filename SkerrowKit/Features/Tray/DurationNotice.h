#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>

namespace skerrow {

/// A short Portuguese text for how long something took.
namespace DurationNotice {

/// Shortest duration that gets a text.
inline constexpr TimeInterval minimum = 5;

/// "12 s", "3 min", "1 h" or "1 h 5 min"; nothing below `minimum` or for a value that is not a number.
std::optional<std::string> format(TimeInterval seconds);

}  // namespace DurationNotice
}  // namespace skerrow
