#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace skerrow {

/// What the terminal that started a new user's first run is told: where the island is.
namespace WelcomeLine {

/// `screens` are the desktop's names of its screens, `island` the index of the island's. A screen is named only
/// where there are several and its name tells the user something: X11 without RandR calls its only one "screen",
/// and Xwayland names its outputs XWAYLAND0, 1…, names no desktop shows.
std::string text(const std::vector<std::string>& screens, std::size_t island);

}  // namespace WelcomeLine
}  // namespace skerrow
