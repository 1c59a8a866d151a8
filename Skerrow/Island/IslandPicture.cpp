/*
 * Paints a picture cropped to the island's body shape and lays a translucent colour over it. The
 * setters emit one shared signal when their value changes, and the constructor ties that signal to
 * update(), so a property change leads to a repaint. At paint time coverSource picks the visible
 * part of the picture, and IslandPaths::body gives the shape that both fills use.
 */
#include "Skerrow/Island/IslandPicture.h"

#include "Skerrow/Island/IslandPaths.h"
#include "SkerrowKit/Support/Assign.h"

#include <QBrush>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace skerrow {

IslandPicture::IslandPicture(QQuickItem* parent) : ShownPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &IslandPicture::changed, this, [this] { update(); });
}

void IslandPicture::setImage(const QVariant& image)
{
    // The type must be exactly QImage; another type is not converted and gives a null picture,
    // which paint skips.
    QImage picture = image.metaType() == QMetaType::fromType<QImage>() ? image.value<QImage>() : QImage();
    // Copies of a QImage share its cache key, so this detects the same picture without comparing
    // pixels. Null pictures share a key too, so going from none to none emits nothing.
    if (picture.cacheKey() == m_picture.cacheKey()) return;
    m_image = image;
    m_picture = std::move(picture);
    emit changed();
}

void IslandPicture::setDim(qreal dim)
{
    if (assign(m_dim, std::clamp(dim, 0.0, 1.0))) emit changed();
}

void IslandPicture::setColor(const QColor& color)
{
    if (assign(m_color, color)) emit changed();
}

void IslandPicture::setRadius(qreal radius)
{
    if (assign(m_radius, radius)) emit changed();
}

void IslandPicture::setTopRadius(qreal radius)
{
    if (assign(m_topRadius, radius)) emit changed();
}

QRectF IslandPicture::coverSource(QSizeF picture, QSizeF box)
{
    if (picture.isEmpty() || box.isEmpty()) return {};
    // The larger ratio fills the box both ways. A 400 by 200 picture in a 100 by 100 box has
    // ratios 0.25 and 0.5; 0.5 wins, so 200 by 200 is seen, starting at x 100, y 0.
    const qreal scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF seen(box.width() / scale, box.height() / scale);
    return {(picture.width() - seen.width()) / 2, (picture.height() - seen.height()) / 2, seen.width(), seen.height()};
}

void IslandPicture::paint(QPainter* painter)
{
    const QRectF box(0, 0, width(), height());
    if (box.isEmpty() || m_picture.isNull()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Filled as a brush rather than clipped, so the shape's edge is smoothed like the body's beneath it.
    const QRectF source = coverSource(m_picture.size(), box.size());
    QBrush picture(m_picture);
    const qreal scale = box.width() / source.width();
    // Points are shifted first and scaled second, which puts the source's top-left corner at the
    // item's origin. One factor serves both axes because the source has the box's proportions.
    picture.setTransform(QTransform::fromScale(scale, scale).translate(-source.x(), -source.y()));
    const QPainterPath shape = IslandPaths::body(box, m_radius, m_topRadius);
    painter->fillPath(shape, picture);
    QColor cover = m_color;
    // The dim multiplies the colour's own alpha: dim 0.5 over alpha 0.8 covers at 0.4.
    cover.setAlphaF(static_cast<float>(m_dim * m_color.alphaF()));
    painter->fillPath(shape, cover);
}

}  // namespace skerrow
