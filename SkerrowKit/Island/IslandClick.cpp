/*
 * Translates the activity under a click into a plan of effects, without carrying out any of them.
 * The item's id is tested first, for the access nudge, and its kind then selects the page, the
 * activity to remove and the other effects. Pages other than the one for a permission go through
 * the tab layout's resolve().
 */
#include "SkerrowKit/Island/IslandClick.h"

#include "SkerrowKit/Activity/ActivityIDs.h"
#include "SkerrowKit/Features/Battery/BatteryTracker.h"
#include "SkerrowKit/Features/Screenshots/Screenshots.h"

namespace skerrow {

IslandClick IslandClick::plan(const ActivityLayout& layout, const TabLayout& tabs)
{
    IslandClick click;
    const auto& item = layout.clicked();
    // A plan without an item still opens the island, because opens() looks at openAccessSettings
    // alone.
    if (!item) return click;
    click.itemID = item->id;
    if (item->id == ActivityIDs::accessNudge) {
        click.remove = item->id;
        click.openAccessSettings = true;
        // Returns before the kind is looked at, so the nudge never gets a page.
        return click;
    }
    switch (item->kind) {
    case ActivityKind::permission:
        // The approval card lives on Home, even when Home is hidden.
        click.tab = IslandTab::home;
        break;
    case ActivityKind::timerDone:
        click.tab = tabs.resolve(IslandTab::timer);
        click.finishTimer = true;
        break;
    case ActivityKind::timerRunning: click.tab = tabs.resolve(IslandTab::timer); break;
    case ActivityKind::agentAlert:
    case ActivityKind::agents: click.tab = tabs.resolve(IslandTab::sessions); break;
    case ActivityKind::meeting:
        click.meetingID = item->id;
        click.tab = tabs.resolve(IslandTab::home);
        break;
    // Sets no page: the island opens without the plan choosing one.
    case ActivityKind::batteryLow: click.remove = std::string(BatteryTracker::lowID); break;
    case ActivityKind::usageAlert:
        click.tab = tabs.resolve(IslandTab::usage);
        click.remove = std::string(ActivityIDs::usageAlert);
        break;
    case ActivityKind::screenshot:
        click.tab = tabs.resolve(IslandTab::tray);
        click.remove = std::string(Screenshots::activityID);
        break;
    case ActivityKind::usage: click.tab = tabs.resolve(IslandTab::usage); break;
    case ActivityKind::notification:
    // For these two kinds the item's symbol is used as the application to activate.
    case ActivityKind::appBadge: click.activateApp = item->symbol; break;
    // Other kinds keep just itemID, so a newly added kind opens the island without further effects
    // until it gets a case here.
    default: break;
    }
    return click;
}

}  // namespace skerrow
