#pragma once

#include "SkerrowKit/Island/IslandTab.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What the status footer under the open island's pages shows: the music part, the usage rings and the tray chip.
namespace StatusFooterPlan {

/// The mini player while a track plays (unless Home shows it already), else the player's problem, else nothing.
enum class MusicPart { none, mini, problem };
MusicPart music(IslandTab tab, bool nowPlaying, bool musicInHome, bool problem);

struct PlayButton {
    std::string symbol;
    std::string label;

    bool operator==(const PlayButton&) const = default;
};
PlayButton playButton(bool playing);

/// The windows of the usage glance a ring stands for; the session ring always comes first.
enum class Window { fiveHour, week };
std::vector<Window> rings(const std::vector<Window>& footerWindows);

/// One usage ring.
struct Ring {
    std::string title;
    /// The used share within 0 … 100; nothing without a usable percentage.
    std::optional<double> value;
    /// The part of the circle the arc covers: never less than 2 %; 0 without a value.
    double arc = 0;
    /// "42%"; empty without a value.
    std::string valueText;
    std::string accessibilityLabel;
    std::string accessibilityValue;

    bool operator==(const Ring&) const = default;
};
Ring ring(Window window, std::optional<double> percent);

/// The chip leading to the tray: away from the tray page, with the tray on and a drag over the island or entries
/// on the shelf.
bool showsTrayChip(IslandTab tab, bool trayEnabled, bool dropTargeted, int trayEntries);
std::string trayChipText(bool dropTargeted, int trayEntries);

}  // namespace StatusFooterPlan
}  // namespace skerrow
