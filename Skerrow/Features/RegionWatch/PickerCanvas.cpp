/*
 * Paints the backdrop, a scrim over it and the outline of the dragged rectangle. Each property
 * change emits changed(), which the constructor ties to a repaint.
 */
#include "Skerrow/Features/RegionWatch/PickerCanvas.h"

#include <QPainter>
#include <QPainterPath>

namespace skerrow {

PickerCanvas::PickerCanvas(QQuickItem* parent) : ShownPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &PickerCanvas::changed, this, [this] { update(); });
}

void PickerCanvas::setBackdrop(const QVariant& backdrop)
{
    // A variant without an image gives a null one, which paint() skips.
    m_backdrop = backdrop.value<QImage>();
    emit changed();
}

void PickerCanvas::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (!m_backdrop.isNull()) painter->drawImage(bounds, m_backdrop);
    QPainterPath scrim;
    scrim.setFillRule(Qt::OddEvenFill);
    scrim.addRect(bounds);
    // One side is enough: a drag of 80 by 0 already shows its outline.
    const bool dragging = m_hole.width() > 0 || m_hole.height() > 0;
    // Under the odd-even rule the area inside both rectangles counts twice and stays unfilled.
    if (dragging) scrim.addRect(m_hole);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(scrim, m_scrim);
    if (!dragging) return;
    painter->setPen(QPen(m_outline, 1.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_hole);
}

}  // namespace skerrow
