/*
 * Paints the item's box in one of two modes: a line around the island, or a filled body with an
 * optional stroke over it. Setters store a value and emit `changed` only when `assign` returns
 * true; the constructor ties that signal to `update()`, so a later paint reads the stored members.
 * The colour setters wrap their colour in a flat style and go through the style setters.
 */
#include "Skerrow/Island/IslandShape.h"

#include "Skerrow/Design/StyledRect.h"
#include "Skerrow/Island/IslandPaths.h"
#include "SkerrowKit/Support/Assign.h"

#include <QPainter>
#include <QPen>

namespace skerrow {
namespace {

ThemeStyle flat(const QColor& color) { return ThemeStyle(ThemeStyle::Flat, {color}, {0}); }

bool paints(const ThemeStyle& style)
{
    // A style without colours draws nothing, nor does a flat one at alpha 0; one that isn't flat
    // counts as visible whatever its alpha.
    return !style.colors().isEmpty() && (!style.flat() || style.color().alpha() > 0);
}

/// Square-ended and mitred, so the line keeps the shape's corners sharp where its radii are 0.
QPen strokePen(const ThemeStyle& stroke, const QRectF& box, qreal width)
{
    QPen pen(StyledRect::brush(stroke, box), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

}  // namespace

IslandShape::IslandShape(QQuickItem* parent) : ShownPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &IslandShape::changed, this, [this] { update(); });
}

void IslandShape::setRadius(qreal radius)
{
    if (assign(m_radius, radius)) emit changed();
}

void IslandShape::setTopRadius(qreal radius)
{
    if (assign(m_topRadius, radius)) emit changed();
}

void IslandShape::setOutline(bool outline)
{
    if (assign(m_outline, outline)) emit changed();
}

void IslandShape::setClosesTop(bool closes)
{
    if (assign(m_closesTop, closes)) emit changed();
}

void IslandShape::setFill(const ThemeStyle& fill)
{
    if (assign(m_fill, fill)) emit changed();
}

void IslandShape::setColor(const QColor& color) { setFill(flat(color)); }

void IslandShape::setStroke(const ThemeStyle& stroke)
{
    if (assign(m_stroke, stroke)) emit changed();
}

void IslandShape::setStrokeColor(const QColor& color) { setStroke(flat(color)); }

void IslandShape::setStrokeWidth(qreal width)
{
    if (assign(m_strokeWidth, width)) emit changed();
}

void IslandShape::paint(QPainter* painter)
{
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_outline) {
        // The outline mode ends here or after its line, so a fill that is set has no effect in it.
        if (!paints(m_stroke) || m_strokeWidth <= 0) return;
        painter->setPen(strokePen(m_stroke, box, m_strokeWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(m_closesTop ? IslandPaths::rounded(IslandOutline::closed(
                                            {box.x(), box.y(), box.width(), box.height()}, m_radius, m_topRadius))
                                      : IslandPaths::outline(box, m_radius, m_topRadius));
        return;
    }
    if (paints(m_fill)) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(StyledRect::brush(m_fill, box));
        painter->drawPath(IslandPaths::body(box, m_radius, m_topRadius));
    }
    if (paints(m_stroke) && m_strokeWidth > 0) {
        // A pen straddles its path, so the path moves in by half the width to keep the stroke
        // inside the box. With width 2 and radius 10, the path lies 1 inside with radius 9, and
        // the line covers 0 to 2 from the edge. A top radius of 0 stays 0, which keeps square
        // corners square.
        const qreal half = m_strokeWidth / 2;
        painter->setPen(strokePen(m_stroke, box, m_strokeWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(IslandPaths::body(box.adjusted(half, half, -half, -half), m_radius - half,
                                            m_topRadius > 0 ? m_topRadius - half : 0));
    }
}

}  // namespace skerrow
