/*
 * Draws a list of values as one antialiased line in a QML item, repainting when the values or the
 * colour change.
 */
#include "Skerrow/Home/Cards/CPUGraph.h"

#include "SkerrowKit/Features/Home/SystemCardLayout.h"

#include <QPainter>
#include <QPainterPath>

namespace skerrow {

CPUGraph::CPUGraph(QQuickItem* parent) : ShownPaintedItem(parent) { setAntialiasing(true); }

void CPUGraph::setValues(const QList<double>& values)
{
    if (values == m_values) return;
    m_values = values;
    emit valuesChanged();
    update();
}

void CPUGraph::setColor(const QColor& color)
{
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
    update();
}

void CPUGraph::paint(QPainter* painter)
{
    // Points are worked out from the current size at each paint, so no geometry is kept that a
    // resize could make stale.
    const auto points = SystemCardLayout::graphPoints(std::vector<double>(m_values.begin(), m_values.end()), width(),
                                                      height());
    // front() below needs at least one point.
    if (points.empty()) return;
    QPainterPath path(QPointF(points.front().x, points.front().y));
    // Starts at 1 because the path already begins at point 0.
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
    QPen pen(m_color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->drawPath(path);
}

}  // namespace skerrow
