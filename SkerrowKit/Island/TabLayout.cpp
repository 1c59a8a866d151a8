/*
 * Turns two stored preference strings and a set of unavailable tabs into an ordered page list, and
 * back into strings. The constructor repairs what it reads, so the other methods can count on an
 * order without gaps or repeats. A page shows when it is in neither hidden nor unavailable; the
 * two sets stay apart, so a user's choice outlives a page being unavailable for a while. Requests
 * for a page go through IslandTabs::current first, then hotkeyTarget gives up on a page that is
 * not shown while resolve finds a substitute.
 */
#include "SkerrowKit/Island/TabLayout.h"

#include <algorithm>

namespace skerrow {
namespace {

std::vector<IslandTab> parse(std::optional<std::string_view> stored)
{
    std::vector<IslandTab> tabs;
    std::string_view rest = stored.value_or(std::string_view());
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        // Without a further comma the rest becomes empty, which ends the loop; an empty piece, as
        // in "a,,b", is looked up like any other name.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (auto tab = IslandTabs::fromRawValue(piece)) tabs.push_back(*tab);
    }
    return tabs;
}

bool contains(const std::vector<IslandTab>& tabs, IslandTab tab)
{
    return std::find(tabs.begin(), tabs.end(), tab) != tabs.end();
}

std::string joined(const std::vector<IslandTab>& tabs)
{
    std::string out;
    for (const auto tab : tabs) {
        if (!out.empty()) out += ',';
        out += IslandTabs::rawValue(tab);
    }
    return out;
}

}  // namespace

TabLayout::TabLayout(std::optional<std::string_view> storedOrder, std::optional<std::string_view> storedHidden,
                     std::set<IslandTab> unavailableTabs)
    : unavailable(std::move(unavailableTabs))
{
    unavailable.erase(IslandTab::home);
    unavailable.erase(IslandTab::agenda);

    for (const auto tab : parse(storedOrder)) {
        // Mapping comes before the duplicate test, so two names for one page leave a single entry
        // at the place of the first.
        const IslandTab page = IslandTabs::current(tab);
        if (!contains(order, page)) order.push_back(page);
    }
    for (const auto tab : IslandTabs::allCases) {
        if (!contains(order, tab)) order.push_back(tab);
    }

    for (const auto tab : parse(storedHidden)) hidden.insert(tab);
    hidden.erase(IslandTab::agenda);
    // The set holds no repeats, so reaching the size of order means that no page would be left.
    if (hidden.size() >= order.size()) hidden.clear();
}

std::vector<IslandTab> TabLayout::visible() const
{
    std::vector<IslandTab> out;
    for (const auto tab : order) {
        if (isVisible(tab)) out.push_back(tab);
    }
    return out;
}

std::string TabLayout::storedOrder() const { return joined(order); }

std::string TabLayout::storedHidden() const
{
    std::vector<IslandTab> tabs;
    // Walking order rather than the set writes the hidden names in the user's page order.
    for (const auto tab : order) {
        if (hidden.contains(tab)) tabs.push_back(tab);
    }
    return joined(tabs);
}

bool TabLayout::isVisible(IslandTab tab) const { return !hidden.contains(tab) && !unavailable.contains(tab); }

bool TabLayout::isUnavailable(IslandTab tab) const { return unavailable.contains(IslandTabs::current(tab)); }

bool TabLayout::setVisible(IslandTab tab, bool show)
{
    if (show) {
        // Showing only lifts the user's own hiding; an unavailable page stays out of sight
        // although the answer is true.
        hidden.erase(tab);
        return true;
    }
    // Hiding a page that is already out of sight cannot empty the row, so it is allowed even with
    // one visible page left.
    if (visible().size() > 1 || hidden.contains(tab) || unavailable.contains(tab)) {
        hidden.insert(tab);
        return true;
    }
    return false;
}

void TabLayout::move(const std::set<std::size_t>& fromOffsets, std::size_t toOffset)
{
    std::vector<IslandTab> moved;
    std::vector<IslandTab> rest;
    std::size_t movedBelow = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (fromOffsets.contains(i)) {
            moved.push_back(order[i]);
            if (i < toOffset) ++movedBelow;
        } else {
            rest.push_back(order[i]);
        }
    }
    // toOffset counts positions before the removal, so the moved pages below it are subtracted.
    // Moving {0, 1} to 3 in a b c d e leaves c d e, gives 3 - 2 = 1 and yields c a b d e.
    const std::size_t at = std::min(toOffset - movedBelow, rest.size());
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(at), moved.begin(), moved.end());
    order = std::move(rest);
}

std::optional<IslandTab> TabLayout::hotkeyTarget(IslandTab tab) const
{
    const IslandTab page = IslandTabs::current(tab);
    if (hidden.contains(page) || unavailable.contains(page)) return std::nullopt;
    return page;
}

IslandTab TabLayout::resolve(IslandTab tab) const
{
    const IslandTab page = IslandTabs::current(tab);
    if (isVisible(page)) return page;
    const auto shown = visible();
    // Nothing is visible when each page that is not hidden is unavailable; home then stands in.
    return shown.empty() ? IslandTab::home : shown.front();
}

}  // namespace skerrow
