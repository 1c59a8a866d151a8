#pragma once

#include "SkerrowKit/Island/ScreenMode.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include <string>

namespace skerrow {

class Preferences;

/// The preferences the application delegate re-reads on every change, and what a change of them asks for.
namespace ShellPreferences {

/// The screen choice, the screen mode and the bar style: a change of any of them lays the island out again.
struct Screen {
    /// "screenName", the empty text when absent.
    std::string choice;
    ScreenMode mode = ScreenModes::default_;
    /// "noNotchBarStyle", the empty text when absent.
    std::string barStyle;

    static Screen read(const Preferences& defaults);

    bool operator==(const Screen&) const = default;
};

struct ScreenChange {
    bool relayout = false;
    /// A screen the user chose by dragging is forgotten only when the choice or the mode changed.
    bool clearsDragOverride = false;

    bool operator==(const ScreenChange&) const = default;
};

ScreenChange compare(const Screen& last, const Screen& now);

/// "islandSize": "large" and "half" by name, anything else normal.
IslandSize islandSize(const Preferences& defaults);
/// "notchRing" when it is a Bool, else off.
bool notchRing(const Preferences& defaults);

}  // namespace ShellPreferences
}  // namespace skerrow
