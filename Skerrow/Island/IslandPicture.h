#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include <QColor>
#include <QImage>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The user's picture in the island's shape: centred and scaled to cover the item, keeping its proportions, the
/// rest cut away; over it the island colour at `dim`, so the light text stays readable. The picture comes already
/// decoded; painting only scales it.
class IslandPicture : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    /// A QImage; anything else draws nothing.
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY changed)
    Q_PROPERTY(qreal dim READ dim WRITE setDim NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY changed)
public:
    explicit IslandPicture(QQuickItem* parent = nullptr);

    QVariant image() const { return m_image; }
    void setImage(const QVariant& image);
    qreal dim() const { return m_dim; }
    void setDim(qreal dim);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal topRadius() const { return m_topRadius; }
    void setTopRadius(qreal radius);

    /// The part of a picture of `picture`'s size that covers `box`: its proportions, centred.
    static QRectF coverSource(QSizeF picture, QSizeF box);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QVariant m_image;
    QImage m_picture;
    qreal m_dim = 0;
    QColor m_color = Qt::black;
    qreal m_radius = 0;
    qreal m_topRadius = 0;
};

}  // namespace skerrow
