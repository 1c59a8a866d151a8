/*
 * Translates the four named sizes to and from their stored strings, and into spans for a grid of a
 * given width.
 */
#include "SkerrowKit/Features/Home/CardSize.h"

#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::CardSizes {

std::string_view rawValue(CardSize size)
{
    switch (size) {
    case CardSize::small: return "small";
    case CardSize::medium: return "medium";
    case CardSize::large: return "large";
    case CardSize::strip: return "strip";
    }
    return "small";
}

std::optional<CardSize> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto size) { return rawValue(size); });
}

CardSpan span(CardSize size, int columns)
{
    switch (size) {
    case CardSize::small: return {1, 1};
    case CardSize::medium: return {2, 1};
    // Half the columns, rounded down but at least two: 3 columns give 2, 6 give 3 and 7 also give
    // 3.
    case CardSize::large: return {columns < 4 ? 2 : columns / 2, 2};
    case CardSize::strip: return {columns, 1};
    }
    return {1, 1};
}

}  // namespace skerrow::CardSizes
