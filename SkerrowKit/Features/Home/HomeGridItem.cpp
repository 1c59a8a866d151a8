/*
 * Writes a card as a JSON object and reads both stored formats back. An object with a width and a
 * height keeps these as its span, while any other goes through legacy, which turns a named size
 * into a span for the given column count. On writing, sizeHint derives such a name from the span.
 */
#include "SkerrowKit/Features/Home/HomeGridItem.h"

#include <nlohmann/json.hpp>

namespace skerrow {
namespace {

// A key holding null counts as absent, so an item whose "w" is null is read as the first format.
bool present(const nlohmann::json& object, const char* key) { return object.contains(key) && !object[key].is_null(); }

}  // namespace

HomeGridItem HomeGridItem::legacy(HomeWidget widget, CardSize size, int columns, int col, int row)
{
    const CardSpan span = CardSizes::span(size, columns);
    const bool strip = size == CardSize::strip;
    // A strip starts at column 0 whatever column was given, and the full-width mark lets it follow
    // later changes of the column count.
    return {widget, span.w, span.h, strip ? 0 : col, row, strip};
}

CardSize HomeGridItem::sizeHint() const
{
    // The order of the tests matters: a card of two or more rows is large however narrow it is, so
    // 1×2 is large and 3×1 medium. The name alone therefore can't give the exact span back.
    if (fullWidth && h == 1) return CardSize::strip;
    if (h > 1) return CardSize::large;
    if (w > 1) return CardSize::medium;
    return CardSize::small;
}

nlohmann::json HomeGridItem::json() const
{
    nlohmann::json object = {
        {"widget", HomeWidgetInfo::rawValue(widget)}, {"w", w}, {"h", h}, {"col", col}, {"row", row},
        {"size", CardSizes::rawValue(sizeHint())},
    };
    if (fullWidth) object["full"] = true;
    return object;
}

std::optional<HomeGridItem> HomeGridItem::fromJSON(const nlohmann::json& value, int columns)
{
    if (!value.is_object() || !value.contains("widget") || !value.contains("col") || !value.contains("row")) {
        return std::nullopt;
    }
    const auto& name = value["widget"];
    const auto widget = name.is_string() ? HomeWidgetInfo::fromRawValue(name.get_ref<const std::string&>())
                                         : std::nullopt;
    const auto col = CardSpan::storedCount(value["col"]);
    const auto row = CardSpan::storedCount(value["row"]);
    // Negative positions pass, since they mark a card without a place; only unreadable ones are
    // refused.
    if (!widget || !col || !row) return std::nullopt;

    if (present(value, "w") && present(value, "h")) {
        const auto w = CardSpan::storedCount(value["w"]);
        const auto h = CardSpan::storedCount(value["h"]);
        if (!w || !h) return std::nullopt;
        bool full = false;
        if (present(value, "full")) {
            if (!value["full"].is_boolean()) return std::nullopt;
            full = value["full"].get<bool>();
        }
        return HomeGridItem{*widget, *w, *h, *col, *row, full};
    }

    // The first format: a named size, where a missing or unreadable name counts as small.
    std::optional<CardSize> size;
    if (value.contains("size") && value["size"].is_string()) {
        size = CardSizes::fromRawValue(value["size"].get_ref<const std::string&>());
    }
    HomeGridItem item = legacy(*widget, size.value_or(CardSize::small), columns, *col, *row);
    // A named size that fills the grid is treated like a strip: medium in 2 columns is 2 wide, so
    // it becomes full width and moves to column 0.
    if (!item.fullWidth && item.w >= columns) {
        item.fullWidth = true;
        item.col = 0;
    }
    return item;
}

}  // namespace skerrow
