/*
 * Builds the Home grid for a widget list and keeps it in step with that list. A stored grid that
 * can be read is synced to the list; otherwise defaultLayout takes a hand-made table when the
 * enabled widgets match one, or lays the cards out first-fit. Cards are placed one after another,
 * each seeing those before it, so the order decides who gets the better cells. A card that finds
 * no room is still kept, at row -1.
 */
#include "SkerrowKit/Features/Home/HomeGrid.h"

#include "SkerrowKit/Features/Home/GridScan.h"

#include <algorithm>

namespace skerrow {
namespace {

using W = HomeWidget;

// The hand-made layouts put the usage strip on the last row.
constexpr int largeLast = IslandSizes::rows(IslandSize::large) - 1;
constexpr int halfLast = IslandSizes::rows(IslandSize::half) - 1;

// Sets are compared so that a layout is matched by which widgets are on, whatever their order in
// the list.
std::set<HomeWidget> setOf(const std::vector<HomeWidget>& widgets) { return {widgets.begin(), widgets.end()}; }

/// The list's widgets, music left out.
std::set<HomeWidget> withoutMusic(const HomeWidgets& widgets)
{
    auto set = setOf(widgets.enabled);
    set.erase(W::music);
    return set;
}

// standardItems picks this table by comparing the enabled list with HomeWidgets::standard, without
// looking at the table itself, so a change to either must be made in both. The places are literal
// and must not overlap: music fills columns 0 to 3 of two rows, and each row beside it adds up to
// four columns.
std::vector<HomeGridItem> largeStandard()
{
    return {
        {W::music, 4, 2, 0, 0, false},        {W::calendar, 2, 1, 4, 0, false}, {W::agents, 2, 1, 6, 0, false},
        {W::timer, 2, 1, 4, 1, false},        {W::system, 1, 1, 6, 1, false},   {W::awake, 1, 1, 7, 1, false},
        {W::usage, 8, 1, 0, largeLast, true},
    };
}

std::vector<HomeGridItem> largeWithoutMusic()
{
    return {
        {W::calendar, 4, 2, 0, 0, false}, {W::agents, 2, 1, 4, 0, false}, {W::timer, 2, 1, 6, 0, false},
        {W::system, 2, 1, 4, 1, false},   {W::awake, 2, 1, 6, 1, false},  {W::usage, 8, 1, 0, largeLast, true},
    };
}

// Row 2 has to add up to the ten columns of the strip: four cards of two and two of one.
std::vector<HomeGridItem> halfStandard()
{
    return {
        {W::music, 5, 2, 0, 0, false},  {W::calendar, 5, 2, 5, 0, false},   {W::agents, 2, 1, 0, 2, false},
        {W::timer, 2, 1, 2, 2, false},  {W::daySummary, 2, 1, 4, 2, false}, {W::notes, 2, 1, 6, 2, false},
        {W::system, 1, 1, 8, 2, false}, {W::awake, 1, 1, 9, 2, false},      {W::usage, 10, 1, 0, halfLast, true},
    };
}

std::vector<HomeGridItem> halfWithoutMusic()
{
    return {
        {W::calendar, 5, 2, 0, 0, false}, {W::agents, 5, 2, 5, 0, false},       {W::timer, 2, 1, 0, 2, false},
        {W::system, 2, 1, 2, 2, false},   {W::daySummary, 2, 1, 4, 2, false},   {W::awake, 2, 1, 6, 2, false},
        {W::notes, 2, 1, 8, 2, false},    {W::usage, 10, 1, 0, halfLast, true},
    };
}

/// The span a card of the default layout gets when no hand-made layout applies.
CardSpan defaultSpan(HomeWidget widget, IslandSize size, const HomeWidgets& widgets, bool noMusicStandard)
{
    const bool normal = size == IslandSize::normal;
    switch (widget) {
    case W::music:
        switch (size) {
        case IslandSize::normal: return {3, 2};
        case IslandSize::large: return {4, 2};
        case IslandSize::half: return {5, 2};
        }
        return {3, 2};
    case W::calendar:
        // With music gone the calendar takes the span music has at the same size.
        if (!normal && noMusicStandard) return size == IslandSize::large ? CardSpan{4, 2} : CardSpan{5, 2};
        return {2, 1};
    case W::agents:
    case W::mirror:
    case W::timer: return !normal || noMusicStandard ? CardSpan{2, 1} : CardSpan{1, 1};
    // Asked only when usage was not already placed as the strip, because defaultLayout skips it in
    // that case.
    case W::usage: return widgets == HomeWidgets::all() ? CardSpan{2, 1} : CardSpan{1, 1};
    case W::reminders: return normal ? CardSpan{1, 1} : CardSpan{2, 1};
    case W::system:
    case W::notes:
    case W::awake:
    case W::weather: return {1, 1};
    case W::stack:
    case W::daySummary:
    case W::downloads:
    case W::board: return {2, 1};
    }
    return {1, 1};
}

}  // namespace

HomeGrid HomeGrid::resolve(std::optional<std::string_view> stored, const HomeWidgets& widgets, IslandSize size,
                           IslandSize legacyIsland)
{
    // The text is read with the columns of legacyIsland, while the cards are then synced for size;
    // the two may differ.
    auto grid = fromStored(stored, IslandSizes::columns(legacyIsland));
    if (!grid) return defaultLayout(size, widgets);
    grid->sync(widgets, size);
    return *grid;
}

std::optional<std::vector<HomeGridItem>> HomeGrid::standardItems(IslandSize size, const HomeWidgets& widgets)
{
    if (size == IslandSize::normal) return std::nullopt;
    const HomeWidgets standard = HomeWidgets::standard(size);
    const bool large = size == IslandSize::large;
    if (setOf(widgets.enabled) == setOf(standard.enabled)) return large ? largeStandard() : halfStandard();
    // Music is the only widget whose absence has a table of its own; with some other card missing
    // there is no match.
    if (setOf(widgets.enabled) == withoutMusic(standard)) return large ? largeWithoutMusic() : halfWithoutMusic();
    return std::nullopt;
}

HomeGrid HomeGrid::defaultLayout(IslandSize size, const HomeWidgets& widgets)
{
    if (auto standard = standardItems(size, widgets)) return HomeGrid(*standard);

    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    const bool noMusicStandard = setOf(widgets.enabled) == withoutMusic(HomeWidgets::all());
    const bool stripRow = size != IslandSize::normal || noMusicStandard;
    const bool usageStrip = stripRow && widgets.isOn(W::usage);

    HomeGrid grid;
    // The strip goes in before the loop, so the first-fit search finds the whole last row taken
    // and keeps the other cards above it.
    if (usageStrip) grid.items.push_back({W::usage, columns, 1, 0, rows - 1, true});
    for (const auto widget : placementOrder) {
        if (!widgets.isOn(widget) || (widget == W::usage && usageStrip)) continue;
        const CardSpan span = defaultSpan(widget, size, widgets, noMusicStandard);
        // Without a free place the card gets -1, -1 instead of being dropped, so its widget still
        // has an item in the grid.
        const auto cell = GridScan::firstFree(span, grid.items, columns, rows).value_or(GridScan::Cell{-1, -1});
        grid.items.push_back({widget, span.w, span.h, cell.col, cell.row, false});
    }
    return grid;
}

void HomeGrid::sync(const HomeWidgets& widgets, IslandSize size)
{
    // Cards that are off go first, so that the cells they held are free for the cards added next.
    std::erase_if(items, [&](const auto& card) { return !widgets.isOn(card.widget); });
    for (const auto widget : widgets.enabled) add(widget, size);
}

// Tries the preferred span, then the widget's minimum span, and at last keeps the card without a
// place. A widget already in the grid is left alone, so sync can call this for its whole list.
void HomeGrid::add(HomeWidget widget, IslandSize size)
{
    if (item(widget)) return;
    const int columns = IslandSizes::columns(size);
    const int rows = IslandSizes::rows(size);
    // Free cells are sought among the cards as placed for this size, not among the raw items. This
    // is worked out on each call, so a card added just before counts as taken.
    const auto shown = placed(size).items;

    const bool usage = widget == W::usage;
    const CardSpan preferred = usage ? CardSpan{columns, 1} : CardSpan{2, 1};
    if (auto cell = GridScan::firstFree(preferred, shown, columns, rows)) {
        items.push_back({widget, preferred.w, preferred.h, cell->col, cell->row, usage});
        return;
    }
    const CardSpan narrow = HomeWidgetInfo::minSpan(widget);
    if (auto cell = GridScan::firstFree(narrow, shown, columns, rows)) {
        // A usage card that had to take its minimum span is no longer marked full width.
        items.push_back({widget, narrow.w, narrow.h, cell->col, cell->row, false});
        return;
    }
    items.push_back({widget, preferred.w, preferred.h, usage ? 0 : -1, -1, usage});
}

}  // namespace skerrow
