#pragma once

#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/KeyCombo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The global hotkey actions. `allCases` order decides which action keeps a combination when two clash.
enum class HotkeyAction {
    toggleIsland,
    approve,
    deny,
    dictate,
    hideIsland,
    tabHome,
    tabTray,
    tabClipboard,
    tabSessions,
    tabUsage,
    tabTimer,
    tabShortcuts,
};

/// Stored preferences, one text per action under `storageKey`: missing means the action's default state, the
/// empty text means switched off, any other text is a combination's stored form.
namespace HotkeyActions {

inline constexpr std::array<HotkeyAction, 12> allCases = {
    HotkeyAction::toggleIsland, HotkeyAction::approve,  HotkeyAction::deny,     HotkeyAction::dictate,
    HotkeyAction::hideIsland,   HotkeyAction::tabHome,  HotkeyAction::tabTray,  HotkeyAction::tabClipboard,
    HotkeyAction::tabSessions,  HotkeyAction::tabUsage, HotkeyAction::tabTimer, HotkeyAction::tabShortcuts,
};

/// Key codes of the digits 1 to 7 (not in numeric order).
inline constexpr std::array<std::uint32_t, 7> digitKeyCodes = {18, 19, 20, 21, 23, 22, 26};

std::string_view rawValue(HotkeyAction action);
std::optional<HotkeyAction> fromRawValue(std::string_view raw);
std::string title(HotkeyAction action);
/// The page a tab action opens.
std::optional<IslandTab> tab(HotkeyAction action);
/// "hotkey." followed by the raw value.
std::string storageKey(HotkeyAction action);
KeyCombo defaultCombo(HotkeyAction action);
/// Dictate, hideIsland and the tab actions have no hotkey until the user sets one.
bool offByDefault(HotkeyAction action);
/// Approve and deny act only while a permission request waits.
bool onlyWithPendingRequest(HotkeyAction action);

}  // namespace HotkeyActions

}  // namespace skerrow
