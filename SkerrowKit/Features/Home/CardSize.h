#pragma once

#include "SkerrowKit/Features/Home/CardSpan.h"

#include <array>
#include <optional>
#include <string_view>

namespace skerrow {

/// The named card sizes of the first stored-grid format: read from old grids and written as a hint for their readers.
enum class CardSize { small, medium, large, strip };

namespace CardSizes {

inline constexpr std::array<CardSize, 4> allCases = {CardSize::small, CardSize::medium, CardSize::large,
                                                     CardSize::strip};

std::string_view rawValue(CardSize size);
std::optional<CardSize> fromRawValue(std::string_view raw);

/// The cells the size covers in a grid of `columns` columns.
CardSpan span(CardSize size, int columns);

}  // namespace CardSizes
}  // namespace skerrow
