#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include <QImage>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// A track's cover, scaled to fill the item and clipped to rounded corners.
class CoverArt : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit CoverArt(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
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
