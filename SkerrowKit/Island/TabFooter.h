#pragma once

#include "SkerrowKit/Island/IslandTab.h"

namespace skerrow {

/// What is drawn under the open island's pages.
enum class TabFooter { none, status, homeEdit };

namespace TabFooters {

TabFooter decide(IslandTab tab, bool firstOpenVisible, bool editingHome, bool statusHasContent);

/// Whether the status footer has anything to show: the playing track (unless Home already shows it), the
/// usage glance, or the busy tray away from the tray page.
bool statusHasContent(IslandTab tab, bool nowPlaying, bool musicInHome, bool hasUsageGlance, bool trayEnabled,
                      bool trayBusy);

bool showsMiniMusic(IslandTab tab, bool nowPlaying, bool musicInHome);
bool showsTrayChip(IslandTab tab);

}  // namespace TabFooters
}  // namespace skerrow
