#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The one-line text of a usage row.
namespace UsageLabel {

/// From this width on the row also names its window.
inline constexpr double compactWidth = 200;

/// "<name> <percent>%", or "<name> · <window> <percent>%" when `width` is at least `compactWidth`; the percentage
/// is rounded, and anything not positive and finite shows 0.
std::string text(std::string_view name, std::string_view window, double percent, double width);

}  // namespace UsageLabel
}  // namespace skerrow
