#include "Skerrow/Island/PicturedItem.h"

namespace skerrow {

PicturedItem::PicturedItem(QQuickItem* parent) : QQuickItem(parent) {}

void PicturedItem::setPictured(bool pictured)
{
    if (m_pictured == pictured) return;
    m_pictured = pictured;
    setClip(pictured);
    emit picturedChanged();
}

QRectF PicturedItem::clipRect() const
{
    // One pixel outside the item rather than nothing: the software renderer reads an empty clip as none.
    return m_pictured ? QRectF(-1, -1, 1, 1) : QQuickItem::clipRect();
}

bool PicturedItem::contains(const QPointF& point) const
{
    // The clip only keeps the children out of the window's drawing: the pointer reaches them wherever they are.
    return m_pictured || QQuickItem::contains(point);
}

}  // namespace skerrow
