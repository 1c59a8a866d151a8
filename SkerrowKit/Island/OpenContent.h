#pragma once

#include "SkerrowKit/Island/IslandTab.h"

#include <string_view>

namespace skerrow {

/// The body of the open island under the tab strip: when the drop zones replace the page, its paddings, which
/// page a tab shows, and how far a page slides when the tab changes.
namespace OpenContent {

/// A page slides this far in from the side of the move, and the old one as far out.
inline constexpr double slideDistance = 16;

/// Shortcuts takes drops on its own grid, so the zones never cover it.
bool zonesShown(bool dropTargeted, bool expanded, IslandTab tab);
/// The column's side padding: wider while a file drag is over the open island.
double horizontalPadding(bool dropTargeted, bool expanded);
/// The top padding under a closed island of that height.
double topPadding(double collapsedHeight);

/// The page of each tab; Agenda has none of its own and shows Home.
enum class Page { home, tray, clipboard, sessions, usage, timer, shortcuts };
Page page(IslandTab tab);
std::string_view pageName(Page page);

/// Home shows the first-open card while it is pending, unless the grid is being edited or something urgent (a
/// waiting request, an imminent meeting) leads Home: that must not hide behind the checklist.
enum class HomeBranch { firstOpen, now };
HomeBranch homeBranch(bool firstOpenPending, bool editingHome, bool urgent);
bool showsWhatsNew(bool hasRelease, bool editingHome);

/// Where an entering page starts (a leaving one ends at the opposite offset), for a move in `direction`.
constexpr double entryOffset(int direction) { return slideDistance * (direction < 0 ? -1 : 1); }

}  // namespace OpenContent
}  // namespace skerrow
