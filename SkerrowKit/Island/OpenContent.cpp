/*
 * Pure functions that work out the open island's paddings, page and cards from the state passed
 * in.
 */
#include "SkerrowKit/Island/OpenContent.h"

#include <algorithm>
#include <array>

namespace skerrow::OpenContent {

bool zonesShown(bool dropTargeted, bool expanded, IslandTab tab)
{
    return dropTargeted && expanded && tab != IslandTab::shortcuts;
}

double horizontalPadding(bool dropTargeted, bool expanded) { return dropTargeted && expanded ? 28 : 16; }

double topPadding(double collapsedHeight)
{
    // Each extra point of closed height takes half a point off the padding: 32 gives 8, 38 gives
    // 5, and from 48 up it stays 0.
    const double padding = 8 - (collapsedHeight - 32) / 2;
    return padding > 0 ? padding : 0;
}

Page page(IslandTab tab)
{
    switch (tab) {
    case IslandTab::home:
    case IslandTab::agenda: return Page::home;
    case IslandTab::tray: return Page::tray;
    case IslandTab::clipboard: return Page::clipboard;
    case IslandTab::sessions: return Page::sessions;
    case IslandTab::usage: return Page::usage;
    case IslandTab::timer: return Page::timer;
    case IslandTab::shortcuts: return Page::shortcuts;
    }
    // Reached only by a value outside the enumerators, since the switch returns for each tab.
    return Page::home;
}

std::string_view pageName(Page page)
{
    constexpr std::array<std::string_view, 7> names = {"home",  "tray",  "clipboard", "sessions",
                                                       "usage", "timer", "shortcuts"};
    // The enumerator's position is the index, so the names must keep the order of `Page`.
    return names[static_cast<std::size_t>(page)];
}

HomeBranch homeBranch(bool firstOpenPending, bool editingHome, bool urgent)
{
    return firstOpenPending && !editingHome && !urgent ? HomeBranch::firstOpen : HomeBranch::now;
}

bool showsWhatsNew(bool hasRelease, bool editingHome) { return hasRelease && !editingHome; }

}  // namespace skerrow::OpenContent
