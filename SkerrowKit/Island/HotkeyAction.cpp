/*
 * Maps an action to its stored name, title, page and default key. The enum's numeric value indexes
 * several tables, so HotkeyAction, rawValues, tabs and digitKeyCodes must keep matching orders,
 * with the tab actions contiguous and last. An action inserted in the middle shifts all that
 * follow.
 */
#include "SkerrowKit/Island/HotkeyAction.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::HotkeyActions {

namespace {

constexpr std::size_t index(HotkeyAction action) { return static_cast<std::size_t>(action); }

// These names also end up in storageKey, so changing one leaves the preference saved under the old
// name unread.
constexpr std::array<std::string_view, 12> rawValues = {
    "toggleIsland", "approve",      "deny",        "dictate",  "hideIsland", "tabHome",
    "tabTray",      "tabClipboard", "tabSessions", "tabUsage", "tabTimer",   "tabShortcuts",
};

// Follows the order of the tab actions: tabUsage has index 9 and tabHome 5, so it reads entry 4,
// usage.
constexpr std::array<IslandTab, 7> tabs = {IslandTab::home,     IslandTab::tray,  IslandTab::clipboard,
                                           IslandTab::sessions, IslandTab::usage, IslandTab::timer,
                                           IslandTab::shortcuts};

constexpr std::size_t firstTabAction = index(HotkeyAction::tabHome);

}  // namespace

std::string_view rawValue(HotkeyAction action) { return rawValues[index(action)]; }

std::optional<HotkeyAction> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto action) { return rawValue(action); });
}

std::optional<IslandTab> tab(HotkeyAction action)
{
    // Must come before the subtraction, which is unsigned and would wrap for the earlier actions.
    if (index(action) < firstTabAction) return std::nullopt;
    return tabs[index(action) - firstTabAction];
}

std::string title(HotkeyAction action)
{
    switch (action) {
    case HotkeyAction::toggleIsland: return L("Abrir e fechar a ilha");
    case HotkeyAction::approve: return L("Permitir o pedido do agente");
    case HotkeyAction::deny: return L("Negar o pedido do agente");
    case HotkeyAction::dictate: return L("Falar uma tarefa para um agente");
    case HotkeyAction::hideIsland: return L("Esconder e mostrar a ilha");
    // The dereference holds because only tab actions reach the default. A new action of another
    // kind needs its own case, or it would dereference an empty optional here.
    default: return L("Abrir a aba %@", IslandTabs::title(*tab(action)));
    }
}

std::string storageKey(HotkeyAction action) { return "hotkey." + std::string(rawValue(action)); }

KeyCombo defaultCombo(HotkeyAction action)
{
    using M = KeyCombo::Modifier;
    switch (action) {
    // Alt+Space is the window menu of most Linux desktops; Ctrl+Alt+Space they leave free.
    case HotkeyAction::toggleIsland: return {KeyCombo::space, {M::control, M::option}};
    case HotkeyAction::approve: return {16, {M::option}};
    case HotkeyAction::deny: return {45, {M::option}};
    case HotkeyAction::dictate: return {9, {M::option}};
    case HotkeyAction::hideIsland: return {4, {M::control, M::option}};
    // Like the tabs table, this counts from tabHome: tabUsage takes entry 4, code 23, the digit 5.
    default: return {digitKeyCodes[index(action) - firstTabAction], {M::option, M::command}};
    }
}

bool offByDefault(HotkeyAction action)
{
    // Names the exceptions, so a newly added action starts switched off.
    return action != HotkeyAction::toggleIsland && action != HotkeyAction::approve && action != HotkeyAction::deny;
}

bool onlyWithPendingRequest(HotkeyAction action)
{
    return action == HotkeyAction::approve || action == HotkeyAction::deny;
}

}  // namespace skerrow::HotkeyActions
