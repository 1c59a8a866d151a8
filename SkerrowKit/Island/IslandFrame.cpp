/*
 * Derives how the island is drawn from one snapshot of its state: size, corners, outline, motion,
 * window shape and fill. card() decides whether a card hangs below the closed island, and size(),
 * radius() and corners() build on that answer, so they agree about it. windowShape() then fits the
 * resulting body into the panel's rectangle. Nothing is stored between calls, so the same input
 * gives the same result.
 */
#include "SkerrowKit/Island/IslandFrame.h"

#include "SkerrowKit/Island/IslandPanelLayout.h"

#include <algorithm>

namespace skerrow::IslandFrame {

std::optional<ActivityLayout::CardShape> card(const Input& in)
{
    if (in.expanded || !in.activityVisible) return std::nullopt;
    return in.layoutCard;
}

double cardHeight(const ActivityLayout::CardShape& card) { return IslandPanelLayout::cardHeight(card); }

Size size(const Input& in)
{
    if (in.expanded) return in.open;
    Size drawn = in.shell;
    if (in.activityVisible) {
        // One wing on each side of the shell: a shell 200 wide with wings of 40 gives 280.
        drawn.width = 2 * in.wing + in.shell.width;
        if (const auto shown = card(in)) {
            drawn.width = std::max(drawn.width, cardMinWidth);
            drawn.height = in.shell.height + cardHeight(*shown);
        }
    }
    // Added last, so the growth comes on top of the wings and the card; an open island has already
    // returned above.
    if (in.priming && !in.reduceMotion) {
        drawn.width += primingGrowth.width;
        drawn.height += primingGrowth.height;
    }
    return drawn;
}

double radius(const Input& in)
{
    if (card(in)) return cardRadius;
    if (in.expanded) return openRadius;
    return in.hasNotch ? notchRadius : barRadius;
}

IslandCorners corners(const Input& in)
{
    return CutoutShapes::corners(in.cutout, radius(in), size(in).height, in.expanded, card(in).has_value());
}

Outline outline(const Input& in)
{
    const double width = in.dropTargeted ? 1.5 : 1;
    // The tests run by priority: a drop target hides a pending permission, and either hides the
    // ordinary outline of the open island.
    if (in.dropTargeted) return {OutlineRole::accent, 1, width};
    if (in.pendingPermissions) return {OutlineRole::warning, 1, width};
    if (in.expanded) return {OutlineRole::text, in.increasedContrast ? 0.35 : 0.08, width};
    if (in.hasNotch && in.ringOn) return {OutlineRole::ring, 0.85, width};
    return {OutlineRole::clear, 0, width};
}

bool barVisible(const Input& in)
{
    return NoNotchBarStyles::isBarVisible(in.barStyle, in.hasNotch, in.activityVisible, in.expanded);
}

bool handleVisible(const Input& in)
{
    return NoNotchBarStyles::showsHandle(in.barStyle, in.hasNotch, in.activityVisible, in.expanded);
}

Motion widthMotion(const Input& in)
{
    if (in.reduceMotion) return Motion::fade;
    return in.closing ? Motion::closeQuick : Motion::openSpring;
}

Motion heightMotion(const Input& in)
{
    if (in.reduceMotion) return Motion::fade;
    return in.closing ? Motion::closeSpring : Motion::openSpring;
}

// Asking heightMotion() rather than in.closing means that reduced motion, which fades, gets no
// delay.
double heightDelay(const Input& in) { return heightMotion(in) == Motion::closeSpring ? closeHeightDelay : 0; }

IslandOutline::Rounded windowShape(const Input& in, bool panelOpen, const Rect& island, Size handle,
                                   double handleRadius)
{
    if (panelOpen) {
        // The input may still describe the closed island, so a copy marked as expanded gives the
        // corners of the open one.
        Input open = in;
        open.expanded = true;
        const IslandCorners round = corners(open);
        return IslandOutline::body(island, round.bottom, round.top);
    }
    if (barVisible(in)) {
        // The island as drawn now, hanging from the top centre: the panel's rectangle keeps room to swell.
        const Size drawn = size(in);
        // Limited to the panel, so the body never reaches outside the rectangle it is given.
        const Size fitted{std::min(drawn.width, island.width), std::min(drawn.height, island.height)};
        // Centred across and flush with the top: a body 200 wide in an island 300 wide at x = 100
        // starts at x = 150.
        const Rect body{island.x + (island.width - fitted.width) / 2, island.y, fitted.width, fitted.height};
        const IslandCorners round = corners(in);
        return IslandOutline::body(body, round.bottom, round.top);
    }
    if (handleVisible(in)) {
        const Size fitted{std::min(handle.width, island.width), std::min(handle.height, island.height)};
        const Rect under{island.x + (island.width - fitted.width) / 2, island.y, fitted.width, fitted.height};
        return IslandOutline::body(under, handleRadius, 0);
    }
    // With neither bar nor handle, a strip across the full width remains, at most 1 high.
    return {{island.x, island.y, island.width, std::min(island.height, 1.0)}, 0, 0};
}

IslandBackground effectiveKind(IslandBackground kind, bool reduceTransparency)
{
    return reduceTransparency && IslandBackgrounds::needsGlass(kind) ? IslandBackground::black : kind;
}

Fill fill(const FillInput& in)
{
    Fill plan;
    // The reduced kind must be used from here on; reading in.kind below would bring back glass
    // that the user's transparency setting has ruled out.
    const IslandBackground kind = effectiveKind(in.kind, in.reduceTransparency);
    const bool glass = IslandBackgrounds::needsGlass(kind);
    // The tint lies over the solid floor; closed, both are opaque.
    const double floor = GlassIntensity::solidFloor(kind, in.expanded);
    const double tint = glass && in.expanded ? GlassIntensity::tintOpacity(in.intensity, kind) : 1;
    // Combined opacity of two stacked layers, of which the product is what shines through both.
    // Open glass has floor 0, so a tint of 0.9115 gives 0.9115; a floor of 1 gives 1 whatever the
    // tint.
    plan.body = 1 - (1 - floor) * (1 - tint);
    plan.topBand = glass && in.expanded;
    plan.editDim = in.editing ? editDimOpacity : 0;
    // Closed, the island stays solid whatever the style.
    plan.picture = kind == IslandBackground::image && in.hasPicture && in.expanded;
    if (in.season) {
        // Open, a season other than christmas gets the vice sky. Closed, a sky appears just for
        // vice with wantedMax set.
        if (in.expanded) plan.sky = *in.season == SeasonLook::christmas ? Fill::Sky::christmas : Fill::Sky::vice;
        else if (*in.season == SeasonLook::vice && in.wantedMax) plan.sky = Fill::Sky::wanted;
        plan.seasonStroke = in.expanded;
    }
    return plan;
}

}  // namespace skerrow::IslandFrame
