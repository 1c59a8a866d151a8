#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include <QImage>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// A track's cover, scaled to fill the item and clipped to rounded corners.
class CoverArt : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A variant, so that QML can hand it nothing; anything but an image is an empty cover.
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY imageChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit CoverArt(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    QVariant imageValue() const { return m_image; }
    void setImageValue(const QVariant& image) { setImage(image.value<QImage>()); }
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void radiusChanged();

private:
    QImage m_image;
    qreal m_radius = 0;
};

}  // namespace skerrow
