/*
 * Converts grid cards and spans to and from the short notation the tests use, and writes cards as
 * stored JSON. Parsing reports bad text as a test failure and still returns a value, so a caller
 * carries on.
 */
#include "tests/SkerrowKit/Features/Home/GridNotation.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace skerrow::GridNotation {

std::string text(const HomeGridItem& card)
{
    return std::string(HomeWidgetInfo::rawValue(card.widget)) + " " + text(card.span()) + "@" +
           std::to_string(card.col) + "," + std::to_string(card.row) + (card.fullWidth ? " full" : "");
}

std::vector<std::string> texts(const std::vector<HomeGridItem>& cards)
{
    std::vector<std::string> out;
    for (const auto& card : cards) out.push_back(text(card));
    return out;
}

HomeGridItem card(std::string_view text)
{
    // sscanf needs text that ends in a null character, which a string_view does not promise.
    const std::string line(text);
    char name[32] = {};
    char flag[8] = {};
    HomeGridItem card;
    // The widths 31 and 7 leave room for the closing null in both buffers. Five fields make a
    // plain card; a sixth must be the word "full".
    const int fields = std::sscanf(line.c_str(), "%31s %dx%d@%d,%d %7s", name, &card.w, &card.h, &card.col, &card.row,
                                   flag);
    const auto widget = HomeWidgetInfo::fromRawValue(name);
    if ((fields != 5 && fields != 6) || !widget || (fields == 6 && std::string_view(flag) != "full")) {
        ADD_FAILURE() << "not a card: " << line;
        return card;
    }
    card.widget = *widget;
    card.fullWidth = fields == 6;
    return card;
}

std::vector<HomeGridItem> cards(const std::vector<std::string>& texts)
{
    std::vector<HomeGridItem> out;
    for (const auto& line : texts) out.push_back(card(line));
    return out;
}

std::string text(CardSpan span) { return std::to_string(span.w) + "x" + std::to_string(span.h); }

CardSpan span(std::string_view text)
{
    // Copied for the same reason as in card().
    const std::string line(text);
    CardSpan span;
    if (std::sscanf(line.c_str(), "%dx%d", &span.w, &span.h) != 2) ADD_FAILURE() << "not a span: " << line;
    return span;
}

std::string storedText(const std::vector<HomeGridItem>& cards)
{
    std::string out = "{\"items\":[";
    for (const auto& card : cards) {
        // Only the first card follows the opening bracket; each later one follows a closing brace
        // and needs a comma.
        if (out.back() != '[') out += ',';
        out += "{\"widget\":\"" + std::string(HomeWidgetInfo::rawValue(card.widget)) +
               "\",\"w\":" + std::to_string(card.w) + ",\"h\":" + std::to_string(card.h) +
               ",\"col\":" + std::to_string(card.col) + ",\"row\":" + std::to_string(card.row) +
               (card.fullWidth ? ",\"full\":true" : "") + "}";
    }
    return out + "]}";
}

}  // namespace skerrow::GridNotation
