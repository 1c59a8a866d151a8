/*
 * Keeps the picture given by QML, tells QML the size it takes inside a box, and repaints on each
 * change of picture or box.
 */
#include "Skerrow/Features/RegionWatch/WatchThumbnail.h"

#include <QPainter>

namespace skerrow {

WatchThumbnail::WatchThumbnail(QQuickItem* parent) : ShownPaintedItem(parent)
{
    connect(this, &WatchThumbnail::imageChanged, this, [this] { update(); });
}

void WatchThumbnail::setImage(const QVariant& image)
{
    const QImage next = image.value<QImage>();
    if (next == m_image) return;
    m_image = next;
    emit imageChanged();
}

QSizeF WatchThumbnail::fitted() const
{
    if (m_image.isNull()) return {};
    // A 400 × 200 picture in a 100 × 100 box gives 100 × 50.
    return QSizeF(m_image.size()).scaled(QSizeF(m_boxWidth, m_boxHeight), Qt::KeepAspectRatio);
}

void WatchThumbnail::paint(QPainter* painter)
{
    if (m_image.isNull()) return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Fills the whole item, so proportions hold when the item has the fitted size.
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}

}  // namespace skerrow
