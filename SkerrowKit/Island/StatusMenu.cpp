/*
 * Builds the status menu as data, without touching any menu widget. `hideItem` makes the entry
 * that depends on the island's state, and `items` places that finished entry among the fixed ones.
 * The action tells the menu what to do, and a hide choice also carries its `ManualHide`.
 */
#include "SkerrowKit/Island/StatusMenu.h"

#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

bool MenuBarIcon::isVisible(const std::optional<nlohmann::json>& stored)
{
    return IslandBehavior::flag(stored, defaultVisible);
}

namespace StatusMenu {
namespace {

using Action = StatusMenuItem::Action;

StatusMenuItem entry(std::string title, Action action, std::optional<int> tag = std::nullopt)
{
    StatusMenuItem item;
    item.title = std::move(title);
    item.action = action;
    item.tag = tag;
    return item;
}

StatusMenuItem hideChoice(std::string title, std::optional<int> tag, ManualHide hide)
{
    StatusMenuItem item = entry(std::move(title), Action::hide, tag);
    item.hide = hide;
    return item;
}

}  // namespace

std::vector<StatusMenuItem> items(bool updaterAvailable, const StatusMenuItem& hideItem)
{
    std::vector<StatusMenuItem> out;
    out.push_back(entry("Preferências…", Action::openPreferences));
    if (updaterAvailable) out.push_back(entry("Procurar atualizações…", Action::checkForUpdates));
    out.push_back(hideItem);
    out.push_back(entry("", Action::separator));
    out.push_back(entry("Sair do Brimlet", Action::quit));
    return out;
}

StatusMenuItem hideItem(bool hiddenNow, const std::optional<ManualHide::Meeting>& nextMeeting,
                        std::string_view meetingStart)
{
    // While hidden there is no submenu: the item itself acts and shows the island. Both forms
    // carry the same tag, so the menu can find whichever is in place.
    if (hiddenNow) return entry(L("Mostrar a ilha"), Action::showIsland, hideItemTag);
    // The parent has no action of its own; only the choices below it hide the island.
    StatusMenuItem item = entry(L("Esconder a ilha"), Action::none, hideItemTag);
    item.submenu = {
        hideChoice(L("Por 1 hora"), 0, ManualHide::hour()),
        hideChoice(L("Até amanhã"), 1, ManualHide::untilTomorrow()),
        hideChoice(L("Até eu mostrar"), 2, ManualHide::untilShown()),
    };
    if (nextMeeting) {
        // This choice has no tag, unlike the fixed ones with 0 to 2, and takes its end from the
        // meeting given here.
        item.submenu.push_back(hideChoice(L("Até a próxima reunião (%@)", meetingStart), std::nullopt,
                                          ManualHide::until(nextMeeting->showAt)));
    }
    return item;
}

}  // namespace StatusMenu
}  // namespace skerrow
