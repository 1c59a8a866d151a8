/*
 * Derives the Home cards from the stored preferences and the island's present state. The enabled
 * list is resolved first, activeWidgets takes out what is hidden now, and gridOf turns either list
 * into a grid, from the stored text or from a default. The edits are const: they work on copies
 * and return a batch of writes, so a change shows only once the caller has applied the batch and
 * read again.
 */
#include "SkerrowKit/Features/Home/HomeLayout.h"

namespace skerrow {

// islandSize is still normal in the result; set it before asking for widgets or grids, which
// depend on it.
HomeLayout HomeLayout::read(const Preferences& preferences)
{
    HomeLayout layout;
    layout.storedWidgets = preferences.string(HomeWidgets::key);
    layout.storedGrid = preferences.string(HomeGrid::key);
    layout.customized = preferences.boolean(HomeWidgets::customizedKey).value_or(false);
    layout.mirrorHidden = preferences.boolean(mirrorHiddenKey).value_or(false);
    layout.savedIslandText = preferences.string(IslandSizes::key);
    return layout;
}

HomeWidgets HomeLayout::widgets() const
{
    return HomeWidgets::resolve(storedWidgets, storedGrid, customized, islandSize);
}

bool HomeLayout::musicIdle() const { return idleAtOpen && !editing && !customized; }

bool HomeLayout::calendarHidden() const
{
    // A calendar whose module is refused does not count here, as the allows loops in activeWidgets
    // and edit deal with it.
    return !calendarGranted && !editing && widgets().isOn(HomeWidget::calendar) && allows(HomeWidget::calendar);
}

HomeWidgets HomeLayout::activeWidgets() const
{
    HomeWidgets active = widgets();
    if (mirrorHidden) active.set(HomeWidget::mirror, false);
    if (musicIdle()) active.set(HomeWidget::music, false);
    if (calendarHidden()) active.set(HomeWidget::calendar, false);
    for (HomeWidget widget : HomeWidgetInfo::allCases)
        if (!allows(widget)) active.set(widget, false);
    return active;
}

IslandSize HomeLayout::savedIsland() const
{
    return IslandSizes::fromRawValue(savedIslandText.value_or("")).value_or(IslandSize::normal);
}

HomeGrid HomeLayout::gridOf(const HomeWidgets& list) const
{
    // Checked before resolve, which would fall back to the plain default layout and lose the gaps
    // that defaultGrid leaves for hidden cards.
    if (!HomeGrid::fromStored(storedGrid, IslandSizes::columns(savedIsland()))) return defaultGrid(list);
    return HomeGrid::resolve(storedGrid, list, islandSize, savedIsland());
}

HomeGrid HomeLayout::defaultGrid(const HomeWidgets& list) const
{
    if (HomeGrid::standardItems(islandSize, list)) return HomeGrid::defaultLayout(islandSize, list);
    // Cards hidden for now leave their places in the standard layout empty, for the cards beside them to widen
    // into; laid out first-fit, the cards left would crowd into the top rows at their smallest.
    HomeWidgets whole = widgets();
    // Without its music card, Home has a standard layout of its own.
    if (!list.isOn(HomeWidget::music)) whole.set(HomeWidget::music, false);
    auto standard = HomeGrid::standardItems(islandSize, whole);
    if (!standard) return HomeGrid::defaultLayout(islandSize, list);
    // With the calendar hidden from the large standard layout, columns 4 and 5 of row 0 stay
    // empty.
    std::erase_if(*standard, [&](const HomeGridItem& card) { return !list.isOn(card.widget); });
    return HomeGrid(*standard);
}

HomeGrid HomeLayout::grid() const { return gridOf(activeWidgets()); }

HomeGrid HomeLayout::storedFullGrid() const { return gridOf(widgets()); }

std::vector<HomeGridItem> HomeLayout::drawnItems(const HomeGrid& display) const
{
    auto items = display.placed(islandSize).items;
    // While editing, cards are shown at their placed spans, without the widening.
    if (editing) return items;
    return HomeGrid::fillingGaps(std::move(items), islandSize);
}

void HomeLayout::markCustomized(PreferenceBatch& batch, const HomeWidgets& list) const
{
    if (!storedWidgets) batch[std::string(HomeWidgets::key)] = list.stored();
    batch[std::string(HomeWidgets::customizedKey)] = true;
}

PreferenceBatch HomeLayout::edit(const std::function<void(HomeGrid&)>& change) const
{
    HomeGrid next = grid();
    // The change sees only the cards active now; the restores must come after it, so that hidden
    // cards go back into the finished grid.
    change(next);
    // Cards hidden for now keep the places they had, so they come back where the user left them.
    const HomeGrid full = storedFullGrid();
    if (mirrorHidden) next.restore(full.item(HomeWidget::mirror));
    if (calendarHidden()) next.restore(full.item(HomeWidget::calendar));
    for (HomeWidget widget : HomeWidgetInfo::allCases)
        if (!allows(widget)) next.restore(full.item(widget));

    PreferenceBatch batch;
    markCustomized(batch, widgets());
    batch[std::string(HomeGrid::key)] = next.stored();
    return batch;
}

PreferenceBatch HomeLayout::remove(HomeWidget widget) const
{
    HomeWidgets list = widgets();
    list.set(widget, false);
    // The edit runs on a copy that already has the new list and the customized flag. Its grid is
    // therefore built without the widget, and an idle music card counts as active again.
    HomeLayout after = *this;
    after.storedWidgets = list.stored();
    PreferenceBatch batch;
    batch[std::string(HomeWidgets::customizedKey)] = true;
    batch[std::string(HomeWidgets::key)] = list.stored();
    after.customized = true;
    for (auto& [key, value] : after.edit([widget](HomeGrid& grid) { grid.remove(widget); })) batch[key] = value;
    return batch;
}

PreferenceBatch HomeLayout::setWidgets(const HomeWidgets& list) const
{
    PreferenceBatch batch;
    batch[std::string(HomeWidgets::customizedKey)] = true;
    batch[std::string(HomeWidgets::key)] = list.stored();
    auto stored = HomeGrid::fromStored(storedGrid, IslandSizes::columns(savedIsland()));
    HomeGrid next = stored ? *stored : HomeGrid::defaultLayout(islandSize, list);
    // Only a stored grid needs syncing, as the default layout was just built from this list.
    if (stored) next.sync(list, islandSize);
    batch[std::string(HomeGrid::key)] = next.stored();
    return batch;
}

}  // namespace skerrow
