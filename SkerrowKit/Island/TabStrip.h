#pragma once

#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/NotchGeometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The open island's top row: the room its two clusters get, which tabs the pill shows, the direction of a tab
/// move and the controls of the right cluster.
namespace TabStrip {

/// Each cluster's width beside the closed island, and the part of the left one offered to the pill.
struct Widths {
    double side = 0;
    double pillRoom = 0;

    bool operator==(const Widths&) const = default;
};

/// Never below 0; the middle left over is exactly as wide as the closed island.
Widths widths(double openWidth, double collapsedWidth);

/// The pill's tabs and those behind the overflow button, split around the current tab (or the first visible one
/// when the current tab is not visible).
NotchGeometry::PillSplit<IslandTab> split(const std::vector<IslandTab>& visible, IslandTab tab, double pillRoom);

/// -1 when `target` lies before `current` in the visible order, else +1 (also for the same tab, and when the
/// current tab is not visible).
int direction(const std::vector<IslandTab>& visible, IslandTab current, IslandTab target);

/// The tab the overflow button selects: the first hidden one; nothing when every tab fits.
std::optional<IslandTab> overflowTarget(const std::vector<IslandTab>& visible, IslandTab tab, double pillRoom);

/// Home is being edited: the row shows the edit title and "Concluído" instead of the clusters.
constexpr bool editsHome(bool editingHome, IslandTab tab) { return editingHome && tab == IslandTab::home; }

/// The right cluster's controls, left to right.
enum class Control { appBadge, homeEdit, pin, backToNotch, assistant, preferences };

std::vector<Control> controls(bool hasAppBadge, IslandTab tab, bool docked, bool askEnabled);

/// What a control shows: its symbol, spoken label and help bubble.
struct ControlLook {
    std::string symbol;
    std::string label;
    std::string help;

    bool operator==(const ControlLook&) const = default;
};

/// The pin, back-to-notch, Home edit, preferences and overflow buttons.
/// `wayland`: the session's other windows' clicks never reach the program.
ControlLook pin(bool pinned, bool wayland = false);
ControlLook backToNotch();
ControlLook homeEdit();
ControlLook preferences();
ControlLook overflow();
/// Without the on-device model (always so here) the button stands for the calculator.
ControlLook assistant(bool modelAvailable, std::string_view modelSymbol);

}  // namespace TabStrip
}  // namespace skerrow
