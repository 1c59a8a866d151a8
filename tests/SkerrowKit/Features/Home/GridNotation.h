#pragma once

#include "SkerrowKit/Features/Home/HomeGrid.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Cards written as "<widget> <w>x<h>@<col>,<row>", with " full" for a full-width card: the form of the case
/// fixture and of failure messages.
namespace GridNotation {

std::string text(const HomeGridItem& card);
std::vector<std::string> texts(const std::vector<HomeGridItem>& cards);
/// Fails the test (and gives a music card) on text that is not in the notation.
HomeGridItem card(std::string_view text);
std::vector<HomeGridItem> cards(const std::vector<std::string>& texts);

std::string text(CardSpan span);
CardSpan span(std::string_view text);

/// The cards as stored text in the current format, written without the library, keys in the order given.
std::string storedText(const std::vector<HomeGridItem>& cards);

}  // namespace GridNotation

inline void PrintTo(const HomeGridItem& card, std::ostream* out) { *out << GridNotation::text(card); }
inline void PrintTo(CardSpan span, std::ostream* out) { *out << GridNotation::text(span); }

}  // namespace skerrow
