/*
 * Builds a grid from cards or stored text, writes it back as text, and looks up, restores or
 * removes single cards. Text read by fromStored passes through the same constructor as any other
 * list, so repeated widgets and undersized spans are dealt with there.
 */
#include "SkerrowKit/Features/Home/HomeGrid.h"

#include "SkerrowKit/Features/Home/GridScan.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow {

HomeGrid::HomeGrid(const std::vector<HomeGridItem>& cards)
{
    for (const auto& card : cards) {
        // item searches the cards accepted so far, which is how a later card of the same widget is
        // dropped.
        if (item(card.widget)) continue;
        HomeGridItem normal = card;
        // Counts read from storage may be zero or negative; a height of -3 becomes 1 here.
        normal.w = std::max(normal.w, HomeWidgetInfo::minSpan(card.widget).w);
        normal.h = std::max(normal.h, 1);
        items.push_back(normal);
    }
}

std::optional<HomeGrid> HomeGrid::fromStored(std::optional<std::string_view> stored, int columns)
{
    if (!stored) return std::nullopt;
    const auto object = parseJSONObject(*stored);
    if (!object || !object->contains("items") || !(*object)["items"].is_array()) return std::nullopt;
    std::vector<HomeGridItem> cards;
    for (const auto& value : (*object)["items"]) {
        auto card = HomeGridItem::fromJSON(value, columns);
        if (!card) return std::nullopt;
        cards.push_back(*card);
    }
    return HomeGrid(cards);
}

std::string HomeGrid::stored() const
{
    nlohmann::json array = nlohmann::json::array();
    for (const auto& card : items) array.push_back(card.json());
    nlohmann::json grid = nlohmann::json::object();
    grid["items"] = std::move(array);
    return compactJSON(grid);
}

std::optional<HomeGridItem> HomeGrid::item(HomeWidget widget) const { return GridScan::cardOf(items, widget); }

void HomeGrid::restore(const std::optional<HomeGridItem>& card)
{
    // Unlike the constructor, this appends the card as it is, without raising it to the minimum
    // size.
    if (card && !item(card->widget)) items.push_back(*card);
}

void HomeGrid::remove(HomeWidget widget)
{
    std::erase_if(items, [&](const auto& card) { return card.widget == widget; });
}

}  // namespace skerrow
