/*
 * Turns the measurements from IslandOutline into painter paths, and painter paths into window
 * regions. The filled body and the closed outline both end in addRounded, while the open outline
 * is drawn as a U whose top stays open. The side tab is built straight from its rectangle. No
 * state is kept between calls, and an empty rounded shape or side tab gives an empty path, which
 * in turn gives an empty region.
 */
#include "Skerrow/Island/IslandPaths.h"

#include <algorithm>

namespace skerrow::IslandPaths {
namespace {

Rect toRect(const QRectF& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

/// Clockwise from the top-left corner, so corners of radius 0 are plain corners.
void addRounded(QPainterPath& path, const Rect& r, double top, double bottom)
{
    // The radii are used as given: twice either one has to fit the width and their sum the height,
    // or the straight edges would run backwards.
    path.moveTo(r.minX() + top, r.minY());
    path.lineTo(r.maxX() - top, r.minY());
    // arcTo takes the circle's bounding box and counts angles counter-clockwise from three
    // o'clock, so a sweep of -90 turns clockwise. With a rectangle 100 wide at the origin and top
    // 10, the box spans x 80 to 100 and the arc runs from (90, 0) to (100, 10).
    if (top > 0) path.arcTo(r.maxX() - 2 * top, r.minY(), 2 * top, 2 * top, 90, -90);
    path.lineTo(r.maxX(), r.maxY() - bottom);
    if (bottom > 0) path.arcTo(r.maxX() - 2 * bottom, r.maxY() - 2 * bottom, 2 * bottom, 2 * bottom, 0, -90);
    path.lineTo(r.minX() + bottom, r.maxY());
    if (bottom > 0) path.arcTo(r.minX(), r.maxY() - 2 * bottom, 2 * bottom, 2 * bottom, 270, -90);
    path.lineTo(r.minX(), r.minY() + top);
    if (top > 0) path.arcTo(r.minX(), r.minY(), 2 * top, 2 * top, 180, -90);
    path.closeSubpath();
}

}  // namespace

QPainterPath rounded(const IslandOutline::Rounded& shape)
{
    QPainterPath path;
    if (shape.rect.width <= 0 || shape.rect.height <= 0) return path;
    addRounded(path, shape.rect, shape.top, shape.bottom);
    return path;
}

QPainterPath body(const QRectF& rect, qreal bottom, qreal top)
{
    return rounded(IslandOutline::body(toRect(rect), bottom, top));
}

QPainterPath outline(const QRectF& rect, qreal bottom, qreal top)
{
    if (IslandOutline::isClosed(top)) return rounded(IslandOutline::closed(toRect(rect), bottom, top));
    const auto u = IslandOutline::openU(toRect(rect), bottom);
    QPainterPath path;
    path.moveTo(u.start.x, u.start.y);
    path.lineTo(u.start.x, u.leftCentre.y);
    const double r = u.radius;
    // The U runs down the left side and up the right, so its arcs sweep by +90, against the
    // direction used in addRounded.
    if (r > 0) path.arcTo(u.leftCentre.x - r, u.leftCentre.y - r, 2 * r, 2 * r, 180, 90);
    path.lineTo(u.rightCentre.x, u.bottom);
    if (r > 0) path.arcTo(u.rightCentre.x - r, u.rightCentre.y - r, 2 * r, 2 * r, 270, 90);
    path.lineTo(u.end.x, u.end.y);
    // Left unclosed, because closing it would stroke a line across the top.
    return path;
}

QPainterPath sideTab(const QRectF& rect, qreal radius, bool edgeLeft)
{
    QPainterPath path;
    if (rect.isEmpty()) return path;
    // Half of the shorter side is the limit: a tab 20 by 50 with radius 16 gets 10.
    const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.addRoundedRect(rect, r, r);
    // A strip as wide as the radius covers both rounded corners on the screen's edge, and uniting
    // it with the tab squares them off.
    const QRectF square = edgeLeft ? QRectF(rect.left(), rect.top(), r, rect.height())
                                   : QRectF(rect.right() - r, rect.top(), r, rect.height());
    QPainterPath edge;
    edge.addRect(square);
    return path.united(edge);
}

QRegion region(const QPainterPath& path)
{
    if (path.isEmpty()) return {};
    // toPolygon rounds to whole coordinates, so curves become steps of full pixels.
    return QRegion(path.toFillPolygon().toPolygon());
}

QRegion region(const IslandOutline::Rounded& shape) { return region(rounded(shape)); }

}  // namespace skerrow::IslandPaths
