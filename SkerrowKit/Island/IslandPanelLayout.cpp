/*
 * Works out the panel from the inside out: cutout, closed island, target size, panel size, then
 * the frame on the screen. Each stage reads the one before, so ring, wings, card and outline
 * growth are added in that order. A side dock replaces the frame near the end, and the island's
 * rectangle is then taken from whichever frame resulted.
 */
#include "SkerrowKit/Island/IslandPanelLayout.h"

#include "SkerrowKit/Island/NotchGeometry.h"

#include <algorithm>

namespace skerrow::IslandPanelLayout {

double cardHeight(const std::optional<ActivityLayout::CardShape>& shape)
{
    if (!shape) return 68;
    if (shape->vice) return 96;
    if (shape->bodyLines <= 0) return 38;
    return shape->bodyLines == 1 ? 53 : 68;
}

Result layout(const PanelScreen& screen, const Input& input)
{
    Result result;
    const Size screenSize = screen.frame.size();
    result.cutout = NotchGeometry::notchSize(screen.frame.width, screen.safeTop, screen.auxLeft, screen.auxRight);
    result.shape = CutoutShapes::detect(result.cutout, screen.touchCapable, input.cutoutOverride);
    result.hasNotch = result.shape == CutoutShape::notch && result.cutout;
    result.collapsedSize = result.hasNotch ? *result.cutout : NotchGeometry::fallbackBarSize;
    result.maxClosedWing = NotchGeometry::maxClosedWing(result.hasNotch ? screen.auxLeft : std::nullopt);

    const bool ring = input.ringOn || input.attention || input.dropTargeted;
    const Size closed = NotchRing::collapsedSize(result.collapsedSize, result.hasNotch, ring);
    Size island = closed;
    // A closed size of 200 × 28 with wings of 40 and a two-line card is 280 wide, raised to 380,
    // and 28 + 68 = 96 tall; the outline growth below makes the target 392 × 99.
    if (input.activity) {
        island.width = 2 * input.wing + closed.width;
        if (input.activityCard) {
            island.width = std::max(island.width, 380.0);
            island.height = closed.height + cardHeight(input.cardShape);
        }
    }
    // Added outside the activity branch because the panel width below needs it even while the
    // panel is open.
    island.width += 12;

    result.target = input.panelOpen ? IslandSizes::expandedSize(input.sizeChoice, screenSize, input.strip)
                                    : Size{island.width, island.height + 3};
    // Always as wide as the open island, so that the closed island keeps its place in the window as the window
    // grows or shrinks under the pointer.
    const Size openWithStrip = IslandSizes::expandedSize(input.sizeChoice, screenSize, true);
    // The height follows the open size only when the panel is open or holds that size; the width
    // takes the largest of the three in every state.
    result.panelSize = {std::max({openWithStrip.width, result.target.width, island.width}),
                        input.panelOpen || input.openSized ? std::max(openWithStrip.height, result.target.height)
                                                           : result.target.height};

    result.frame = NotchGeometry::clamp(
        CutoutShapes::islandFrame(result.shape, result.panelSize, result.cutout, screen.frame), screen.frame);
    const bool docked = !input.placement.isNotch();
    if (docked) {
        result.dockEdge = input.placement.side->edge;
        const auto dockedFrame = input.panelOpen ? SideDock::openFrame(input.placement, result.panelSize, screen.frame)
                                                 : SideDock::frame(input.placement, screen.frame, SideDock::tabSize);
        if (dockedFrame) result.frame = *dockedFrame;
    }

    const auto occupied = NotchGeometry::frame(result.target, result.frame).intersection(result.frame);
    // A closed docked tab fills its whole frame, so the target size does not apply to it. The
    // frame also stands in when target and panel do not overlap.
    result.islandRect = (!docked || input.panelOpen) && occupied ? *occupied : result.frame;
    return result;
}

}  // namespace skerrow::IslandPanelLayout
