#pragma once

#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Island/ActivityLayout.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/IslandBackground.h"
#include "SkerrowKit/Island/IslandOutline.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "SkerrowKit/Support/Geometry.h"

#include <optional>

namespace skerrow {

/// What the island's root view draws for the model's state: its frame, corners and outline, whether the bar or
/// the handle shows, and how size changes move.
namespace IslandFrame {

/// Points.
inline constexpr double cardRadius = 22;
inline constexpr double openRadius = 38;
inline constexpr double notchRadius = 10;
inline constexpr double barRadius = 24;
/// The docked side tab rounds the two corners away from its screen edge.
inline constexpr double dockTabRadius = 12;
inline constexpr double cardMinWidth = 380;
inline constexpr Size primingGrowth{12, 3};
/// Seconds the height waits behind the width while closing.
inline constexpr double closeHeightDelay = 0.06;

struct Input {
    bool expanded = false;
    bool priming = false;
    bool closing = false;
    bool reduceMotion = false;
    bool activityVisible = false;
    bool hasNotch = false;
    bool ringOn = false;
    bool dropTargeted = false;
    /// An agent waits for an approval.
    bool pendingPermissions = false;
    bool increasedContrast = false;
    CutoutShape cutout = CutoutShape::none;
    NoNotchBarStyle barStyle = NoNotchBarStyle::handle;
    double wing = ActivityLayout::narrowWing;
    Size shell{200, 28};
    Size open{780, 300};
    /// The card of the activity layout, whether or not the island shows it now.
    std::optional<ActivityLayout::CardShape> layoutCard;

    bool operator==(const Input&) const = default;
};

/// The card under the notch: only on the closed island with its activities.
std::optional<ActivityLayout::CardShape> card(const Input& in);
double cardHeight(const ActivityLayout::CardShape& card);
Size size(const Input& in);
double radius(const Input& in);
IslandCorners corners(const Input& in);

enum class OutlineRole { clear, accent, warning, text, ring };
struct Outline {
    OutlineRole role = OutlineRole::clear;
    /// Of the role's colour.
    double opacity = 0;
    double width = 1;
    bool operator==(const Outline&) const = default;
};
/// First that holds: a file drag, a waiting approval, the open island, the ring of a real notch.
Outline outline(const Input& in);

bool barVisible(const Input& in);
bool handleVisible(const Input& in);

/// How the drawn width or height follows a change.
enum class Motion { openSpring, closeQuick, closeSpring, fade };
Motion widthMotion(const Input& in);
Motion heightMotion(const Input& in);
/// Seconds before the height starts to follow.
double heightDelay(const Input& in);

/// What of the island's rectangle in the panel the window keeps, where no compositor shows its transparency:
/// the rounded body while the panel is open, the bar or wings at their size while they show, the handle hanging
/// from the top edge, or, with neither drawn, a hairline across the top that still takes the pointer.
IslandOutline::Rounded windowShape(const Input& in, bool panelOpen, const Rect& island, Size handle,
                                   double handleRadius);

/// The fill under everything else the island draws.
struct Fill {
    /// Opacity of the island colour over the body: the solid floor and the tint together.
    double body = 1;
    /// The dark band across the top of open glass.
    bool topBand = false;
    double editDim = 0;
    enum class Sky { none, christmas, vice, wanted };
    Sky sky = Sky::none;
    /// The season look's inner stroke of the open island.
    bool seasonStroke = false;
    /// The user's picture, under the island colour at the background's dim: open, and only with one loaded.
    bool picture = false;
    bool operator==(const Fill&) const = default;
};
inline constexpr double editDimOpacity = 0.85;

struct FillInput {
    IslandBackground kind = IslandBackground::black;
    std::optional<double> intensity;
    bool reduceTransparency = false;
    bool expanded = false;
    bool editing = false;
    /// The closed island shows activities at the top wanted level.
    bool wantedMax = false;
    std::optional<SeasonLook> season;
    /// The background holds a picture.
    bool hasPicture = false;
};
/// Glass styles draw black under Reduce Transparency.
IslandBackground effectiveKind(IslandBackground kind, bool reduceTransparency);
Fill fill(const FillInput& in);

}  // namespace IslandFrame
}  // namespace skerrow
