#pragma once

#include "SkerrowKit/Island/IslandOutline.h"

#include <QPainterPath>
#include <QRectF>
#include <QRegion>

namespace skerrow {

/// The island's shapes as painter paths and window regions.
namespace IslandPaths {

/// The filled shape: top and bottom corners of their own radii.
QPainterPath body(const QRectF& rect, qreal bottom, qreal top);
QPainterPath rounded(const IslandOutline::Rounded& shape);
/// The line of the outline: the whole shape inset by half a point with a top radius, else the U without a top.
QPainterPath outline(const QRectF& rect, qreal bottom, qreal top);
/// The docked side tab: square against the screen edge on `edgeLeft`'s side, rounded by `radius` away from it.
QPainterPath sideTab(const QRectF& rect, qreal radius, bool edgeLeft);
/// The pixels inside the shape, as a window's shape takes them.
QRegion region(const IslandOutline::Rounded& shape);
QRegion region(const QPainterPath& path);

}  // namespace IslandPaths
}  // namespace skerrow
