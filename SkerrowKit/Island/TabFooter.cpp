/*
 * Picks the footer under the open island's pages and tells which pieces a status footer holds. Its
 * functions keep no state: decide takes the answer of statusHasContent as a plain bool, and
 * without content each status case falls back to none.
 */
#include "SkerrowKit/Island/TabFooter.h"

namespace skerrow::TabFooters {

TabFooter decide(IslandTab tab, bool firstOpenVisible, bool editingHome, bool statusHasContent)
{
    const TabFooter status = statusHasContent ? TabFooter::status : TabFooter::none;
    switch (tab) {
    case IslandTab::home:
        if (editingHome) return TabFooter::homeEdit;
        return firstOpenVisible ? TabFooter::none : status;
    // Home editing lifts the first-open rule here, but this page still gets the status footer, not
    // homeEdit.
    case IslandTab::agenda: return firstOpenVisible && !editingHome ? TabFooter::none : status;
    case IslandTab::tray:
    case IslandTab::sessions: return status;
    case IslandTab::clipboard:
    case IslandTab::usage:
    case IslandTab::timer:
    case IslandTab::shortcuts: break;
    }
    return TabFooter::none;
}

bool statusHasContent(IslandTab tab, bool nowPlaying, bool musicInHome, bool hasUsageGlance, bool trayEnabled,
                      bool trayBusy)
{
    // The music part is the same condition as showsMiniMusic in another form; change both
    // together, or a footer could open for music it does not draw.
    return (nowPlaying && !(tab == IslandTab::home && musicInHome)) || hasUsageGlance ||
           (tab != IslandTab::tray && trayEnabled && trayBusy);
}

bool showsMiniMusic(IslandTab tab, bool nowPlaying, bool musicInHome)
{
    return nowPlaying && (tab != IslandTab::home || !musicInHome);
}

bool showsTrayChip(IslandTab tab) { return tab != IslandTab::tray; }

}  // namespace skerrow::TabFooters
