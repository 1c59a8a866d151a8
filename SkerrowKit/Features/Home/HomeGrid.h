#pragma once

#include "SkerrowKit/Features/Home/CardSpan.h"
#include "SkerrowKit/Features/Home/HomeGridItem.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Features/Home/HomeWidgets.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The Home tab's cards in the user's order, stored as JSON text. Every operation keeps at most one card per
/// widget and keeps the order (new cards go last). Cards without a place in the current island size stay with
/// their size and place, so that they come back in a larger one. The operations are pure and never fail: an edit
/// that cannot be carried out changes nothing.
struct HomeGrid {
    /// Text preference holding the grid.
    static constexpr std::string_view key = "homeGrid";
    /// The column count first-format items are read with when none is given.
    static constexpr int legacyColumns = 6;

    /// The order in which displaced cards are placed again, and the default layout places cards.
    static constexpr std::array<HomeWidget, 15> placementOrder = {
        HomeWidget::music,      HomeWidget::calendar,  HomeWidget::timer, HomeWidget::agents,    HomeWidget::usage,
        HomeWidget::mirror,     HomeWidget::system,    HomeWidget::notes, HomeWidget::reminders, HomeWidget::awake,
        HomeWidget::daySummary, HomeWidget::downloads, HomeWidget::board, HomeWidget::weather,   HomeWidget::stack,
    };

    /// Where the cards are shown in one island size.
    struct Placement {
        /// Every card that found a place, inside the grid and overlapping no other, in the grid's order.
        std::vector<HomeGridItem> items;
        /// The widgets that found none, in placement order.
        std::vector<HomeWidget> outside;

        bool operator==(const Placement&) const = default;
    };

    std::vector<HomeGridItem> items;

    HomeGrid() = default;
    /// Drops repeated widgets (the first wins) and makes every card at least its widget's minimum width and one
    /// row high; places and oversized spans are left to the layout.
    explicit HomeGrid(const std::vector<HomeGridItem>& cards);

    /// Nothing when there is no text or it is no readable grid (a single unreadable item spoils the whole text).
    /// First-format items are read for a grid of `columns` columns.
    static std::optional<HomeGrid> fromStored(std::optional<std::string_view> stored, int columns = legacyColumns);
    /// Compact JSON with sorted keys.
    std::string stored() const;

    std::optional<HomeGridItem> item(HomeWidget widget) const;
    /// Puts a card back at the end unless its widget already has one.
    void restore(const std::optional<HomeGridItem>& card);
    void remove(HomeWidget widget);

    // Placing cards nobody has placed.

    /// The stored grid in step with `widgets`, or the default layout when nothing readable is stored.
    static HomeGrid resolve(std::optional<std::string_view> stored, const HomeWidgets& widgets, IslandSize size,
                            IslandSize legacyIsland);
    static HomeGrid defaultLayout(IslandSize size, const HomeWidgets& widgets);
    /// The hand-made layouts of the large and half sizes' standard lists, with or without music.
    static std::optional<std::vector<HomeGridItem>> standardItems(IslandSize size, const HomeWidgets& widgets);
    /// Removes the cards of widgets switched off and adds those switched on, in the enabled list's order.
    void sync(const HomeWidgets& widgets, IslandSize size);
    /// Adds a card at the first free place; one without a place keeps its entry for a larger size.
    void add(HomeWidget widget, IslandSize size);

    // Fitting to an island size.

    /// Cards that fit keep their place; the others move to free cells, shrink one step at a time, or make room by
    /// shrinking other cards. The grid itself is not changed.
    Placement placed(IslandSize size) const;
    /// The spans to try, `from` first, then largest first (wider first on equal area), down to the widget's
    /// minimum width and one row.
    static std::vector<CardSpan> shrinkLadder(CardSpan from, HomeWidget widget);
    /// Widens cards into empty columns beside them, one column per pass, until nothing changes.
    static std::vector<HomeGridItem> fillingGaps(std::vector<HomeGridItem> cards, IslandSize size);

    // Editing: both start from the placed layout and return whether the grid changed.

    /// Moves a card to the wanted cell (clamped); the cards it lands on try its old place, then the first free
    /// one. Refused when one of them finds no place.
    bool move(HomeWidget widget, int toCol, int toRow, IslandSize size);
    /// Gives a card a new span near its place and pushes the cards in its way aside, shrinking them as needed.
    bool resizeReflow(HomeWidget widget, CardSpan span, IslandSize size);
    /// The same on a copy; an unchanged copy when refused.
    HomeGrid resizedReflow(HomeWidget widget, CardSpan span, IslandSize size) const;
    /// The spans the card can take in this grid, its current span first.
    std::vector<CardSpan> reachableSpans(HomeWidget widget, IslandSize size) const;
    /// The reachable span `by` sizes larger (positive) or smaller (negative); nothing beyond either end.
    std::optional<CardSpan> step(HomeWidget widget, int by, IslandSize size) const;

    bool operator==(const HomeGrid&) const = default;

private:
    struct Push {
        std::vector<HomeGridItem> layout;
        /// The widgets the push had to make smaller.
        std::set<HomeWidget> shrunk;
    };

    static std::optional<std::vector<HomeGridItem>> squeeze(const HomeGridItem& card, IslandSize size,
                                                            std::vector<HomeGridItem> among);
    static std::optional<Push> pushing(const HomeGridItem& card, const std::vector<HomeGridItem>& others,
                                       IslandSize size);
    /// Stores a placed layout: untouched cards keep their stored size at their new place, and the cards that had no
    /// place keep theirs unchanged.
    void commit(const std::vector<HomeGridItem>& layout, const HomeGrid& old, HomeWidget edited,
                const std::set<HomeWidget>& keepSizes);
};

}  // namespace skerrow
