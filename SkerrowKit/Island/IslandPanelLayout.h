#pragma once

#include "SkerrowKit/Island/ActivityLayout.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/ScreenMode.h"
#include "SkerrowKit/Island/SideDock.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "SkerrowKit/Support/Geometry.h"

#include <optional>
#include <string>

namespace skerrow {

/// One screen as the platform reports it, in the y-up global space.
struct PanelScreen {
    Rect frame;
    /// The top safe-area inset; 0 without a notch.
    double safeTop = 0;
    /// Widths of the auxiliary top areas beside a notch, when the screen has them.
    std::optional<double> auxLeft;
    std::optional<double> auxRight;
    bool touchCapable = false;

    bool operator==(const PanelScreen&) const = default;
};

/// Where the island panel goes on its host screen and what it holds. The panel is as wide as the largest open
/// size; open, it also has its height with the now-playing strip, so the strip and the pages never resize it;
/// closed, it is only as tall as the closed island with its wings and card, since a renderer draws the whole
/// window for each frame of the pulse or the spinner. `islandRect` is the part the island really occupies, the
/// rest stays transparent and lets the pointer through.
namespace IslandPanelLayout {

struct Input {
    bool panelOpen = false;
    /// The closed panel keeps the open size: an open may be on its way, or the start-up drawing rehearses the
    /// open island unseen.
    bool openSized = false;
    /// The wings show live activities, `wing` points each.
    bool activity = false;
    double wing = 0;
    bool strip = false;
    IslandSize sizeChoice = IslandSize::normal;
    /// A notification card hangs below the wings.
    bool activityCard = false;
    /// The card shape of the model's activity layout.
    std::optional<ActivityLayout::CardShape> cardShape;
    /// Any of them draws the ring around a real notch.
    bool ringOn = false;
    bool attention = false;
    bool dropTargeted = false;
    std::optional<CutoutShape> cutoutOverride;
    /// The side-dock placement remembered for the host screen.
    DockPlacement placement;
};

struct Result {
    std::optional<Size> cutout;
    CutoutShape shape = CutoutShape::none;
    /// A notch the island wraps.
    bool hasNotch = false;
    /// The closed island without the ring: the notch, else the 200 × 28 bar.
    Size collapsedSize;
    double maxClosedWing = 0;
    /// What the island itself needs: the open size, else the closed island with its wings and card, grown by
    /// 12 × 3 for its outline.
    Size target;
    Size panelSize;
    Rect frame;
    std::optional<DockEdge> dockEdge;
    Rect islandRect;

    bool operator==(const Result&) const = default;
};

Result layout(const PanelScreen& screen, const Input& input);

/// The card under the wings: 96 for a vice card, else 38, 53 or 68 for 0, 1 or 2 body lines; a card item
/// without a shape counts as two lines. A taller card ranks higher.
double cardHeight(const std::optional<ActivityLayout::CardShape>& shape);

/// The mode the layout applies: a drag onto another screen makes `main` follow the dragged-to screen.
constexpr ScreenMode effectiveMode(ScreenMode mode, bool dragOverride)
{
    return mode == ScreenMode::main && dragOverride ? ScreenMode::choose : mode;
}

}  // namespace IslandPanelLayout
}  // namespace skerrow
