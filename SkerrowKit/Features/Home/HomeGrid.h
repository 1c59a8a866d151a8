#pragma once

#include <string_view>

namespace skerrow {

/// The Home tab's stored grid.
namespace HomeGrid {

/// Text preference holding the grid.
inline constexpr std::string_view key = "homeGrid";

}  // namespace HomeGrid
}  // namespace skerrow
