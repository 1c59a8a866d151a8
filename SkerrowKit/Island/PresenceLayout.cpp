/*
 * Works out the small panels for the screens that do not host the island, and the part of each
 * window that stays visible. For each chosen screen, presences() detects the cutout, settles
 * whether a handle shows, and sizes and places the frame; windowShape() later reads those results
 * from the `Presence`.
 */
#include "SkerrowKit/Island/PresenceLayout.h"

#include "SkerrowKit/Island/IslandScreenHost.h"
#include "SkerrowKit/Island/NotchGeometry.h"

#include <algorithm>

namespace skerrow {

std::vector<Presence> PresenceLayout::presences(const std::vector<PanelScreen>& screens,
                                                const std::vector<std::string>& keys, const Input& input)
{
    std::vector<Presence> out;
    const ScreenMode mode = IslandPanelLayout::effectiveMode(input.mode, input.dragOverride);
    const bool mirrors = IslandScreenHost::mirrors(input.mode, input.activityVisible);
    if (input.style == NoNotchBarStyle::activityOnly && !mirrors) return out;
    // Each index is used for both `screens` and `keys`, so the two lists must have the same order
    // and length.
    for (const std::size_t index : IslandScreenHost::presenceIndices(mode, input.hostIndex, screens.size())) {
        const PanelScreen& screen = screens[index];
        const auto cutout = NotchGeometry::notchSize(screen.frame.width, screen.safeTop, screen.auxLeft,
                                                     screen.auxRight);
        const CutoutShape shape = CutoutShapes::detect(cutout, screen.touchCapable, input.cutoutOverride);
        // The detected shape can come from the override, so a notch counts as real only when the
        // screen also has a measured cutout.
        const bool realNotch = shape == CutoutShape::notch && cutout;
        Presence presence;
        presence.key = keys[index];
        presence.screen = index;
        presence.mirror = mirrors;
        presence.full = input.style == NoNotchBarStyle::alwaysVisible;
        const std::optional<Size> notch = realNotch ? cutout : std::nullopt;
        // Over a real notch the wings may reach as far as its menu space allows.
        const double wingLimit = NotchGeometry::maxClosedWing(realNotch ? screen.auxLeft : std::nullopt);
        presence.showsHandle = !mirrors && IslandScreenHost::showsHandle(realNotch, input.style);
        // A mirror grows with the activity wings, capped by the notch's limit; any other presence
        // takes the plain hit area.
        const Rect frame = mirrors ? IslandScreenHost::mirrorFrame(notch, screen.frame,
                                                                   std::min(wingLimit, input.activityWing))
                                   : IslandScreenHost::hitFrame(notch, screen.frame);
        presence.frame = CutoutShapes::placeBelow(shape, frame, cutout, screen.frame);
        out.push_back(presence);
    }
    return out;
}

IslandOutline::Rounded PresenceLayout::windowShape(const Presence& presence, Size handle, double handleRadius)
{
    const Rect whole{0, 0, presence.frame.width, presence.frame.height};
    if (presence.mirror || (presence.showsHandle && presence.full)) return IslandOutline::body(whole, barRadius, 0);
    // Neither mirror nor handle: the whole frame stays, with square corners.
    if (!presence.showsHandle) return {whole, 0, 0};
    // Clamped to the frame so the centring offset never goes negative: a 120 wide handle in a 200
    // wide frame starts at x = 40.
    const Size size{std::min(handle.width, whole.width), std::min(handle.height, whole.height)};
    return IslandOutline::body({(whole.width - size.width) / 2, 0, size.width, size.height}, handleRadius, 0);
}

}  // namespace skerrow
