#pragma once

#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/IslandOutline.h"
#include "SkerrowKit/Island/IslandPanelLayout.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "SkerrowKit/Island/ScreenMode.h"
#include "SkerrowKit/Support/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The small panel that stands for the island on a screen that does not host it: a mini notch (or the full bar)
/// on a screen without a notch, nothing drawn over a real notch, or a mirror of the closed island while an
/// activity shows. Resting on it or clicking it brings the island over.
struct Presence {
    /// The screen's key (`IslandScreenHost::keys`) and its position in the screen list.
    std::string key;
    std::size_t screen = 0;
    /// The panel's frame, y-up.
    Rect frame;
    /// A handle is drawn: the mini notch, or the full bar with `full`.
    bool showsHandle = false;
    bool full = false;
    bool mirror = false;

    bool operator==(const Presence&) const = default;
};

namespace PresenceLayout {

/// Bottom corners of the full bar and of the mirrored island.
inline constexpr double barRadius = 24;

struct Input {
    ScreenMode mode = ScreenMode::all;
    /// A drag put the island on another screen: `main` counts as `choose`.
    bool dragOverride = false;
    std::optional<std::size_t> hostIndex;
    NoNotchBarStyle style = NoNotchBarStyle::handle;
    /// The island's wings show live activities, `activityWing` points each.
    bool activityVisible = false;
    double activityWing = 0;
    std::optional<CutoutShape> cutoutOverride;
};

/// The presences wanted now, in screen order: one for every screen but the host in mode `all`; none at all with
/// the style `activityOnly` while nothing is mirrored.
std::vector<Presence> presences(const std::vector<PanelScreen>& screens, const std::vector<std::string>& keys,
                                const Input& input);

/// What a presence window keeps of its frame where no compositor shows transparency, in the window's own y-down
/// space: the mini notch centred at the top, else the whole frame (the bar, the mirror, or a real notch's area).
IslandOutline::Rounded windowShape(const Presence& presence, Size handle, double handleRadius);

}  // namespace PresenceLayout
}  // namespace skerrow
