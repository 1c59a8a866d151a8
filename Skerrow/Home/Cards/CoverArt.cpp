/*
 * Paints an image so that it covers the whole item, centered and cut to rounded corners. The
 * setters skip unchanged values, and otherwise signal the change and schedule a repaint.
 */
#include "Skerrow/Home/Cards/CoverArt.h"

#include <QPainter>
#include <QPainterPath>

namespace skerrow {

CoverArt::CoverArt(QQuickItem* parent) : ShownPaintedItem(parent) { setAntialiasing(true); }

void CoverArt::setImage(const QImage& image)
{
    if (image == m_image) return;
    m_image = image;
    emit imageChanged();
    update();
}

void CoverArt::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius)) return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void CoverArt::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) return;
    const QRectF bounds(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_radius, m_radius);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(clip);
    // Scaled to fill: the middle of the image, cropped to the item's shape.
    const QSizeF filled = QSizeF(m_image.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((bounds.width() - filled.width()) / 2, (bounds.height() - filled.height()) / 2, filled.width(),
                        filled.height());
    painter->drawImage(target, m_image);
}

}  // namespace skerrow
