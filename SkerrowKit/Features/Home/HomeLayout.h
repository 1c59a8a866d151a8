#pragma once

#include "SkerrowKit/Features/Home/CardSpan.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Home/HomeGridItem.h"
#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Features/Home/HomeWidgets.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Preferences.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Where the Home tab's cards come from: the stored preferences and what the island hides right now. Nothing of
/// the layout is kept; every read derives it afresh, so an edit of the preferences from anywhere shows at once.
struct HomeLayout {
    /// Bool preference: the camera mirror's card is hidden from Home.
    static constexpr std::string_view mirrorHiddenKey = "mirrorHidden";

    std::optional<std::string> storedWidgets;
    std::optional<std::string> storedGrid;
    bool customized = false;
    bool mirrorHidden = false;
    /// The raw "islandSize" text: only the column count old stored grids are read with.
    std::optional<std::string> savedIslandText;

    IslandSize islandSize = IslandSize::normal;
    bool editing = false;
    /// The player was idle when the island last opened.
    bool idleAtOpen = true;
    bool calendarGranted = false;
    /// The widgets whose module is switched off.
    std::set<HomeWidget> refused;

    /// The stored part read from the preferences; the rest keeps its defaults.
    static HomeLayout read(const Preferences& preferences);

    /// The user's enabled list, nothing filtered.
    HomeWidgets widgets() const;
    bool musicIdle() const;
    bool calendarHidden() const;
    /// The enabled list without the cards that are hidden right now.
    HomeWidgets activeWidgets() const;
    IslandSize savedIsland() const;
    /// The layout of the active widgets.
    HomeGrid grid() const;
    /// The layout of every enabled widget, hidden ones included.
    HomeGrid storedFullGrid() const;
    /// The cards drawn from `display`: placed in the island size, widened into empty columns unless editing.
    std::vector<HomeGridItem> drawnItems(const HomeGrid& display) const;
    bool allows(HomeWidget widget) const { return !refused.contains(widget); }

    // Edits: each returns the preference writes to apply together.

    /// Applies `change` to the drawn grid, puts the places of hidden cards back and stores the result.
    PreferenceBatch edit(const std::function<void(HomeGrid&)>& change) const;
    /// Takes the widget off Home: off in the enabled list and out of the grid.
    PreferenceBatch remove(HomeWidget widget) const;
    /// A new enabled list from the gallery, with the grid brought in step.
    PreferenceBatch setWidgets(const HomeWidgets& widgets) const;

private:
    HomeGrid gridOf(const HomeWidgets& widgets) const;
    /// The layout of `widgets` when no grid is stored: the standard layout of the enabled list, when it has one,
    /// less the cards hidden for now.
    HomeGrid defaultGrid(const HomeWidgets& widgets) const;
    /// Writes that mark Home as changed by the user; stores the resolved list the first time.
    void markCustomized(PreferenceBatch& batch, const HomeWidgets& widgets) const;
};

}  // namespace skerrow
