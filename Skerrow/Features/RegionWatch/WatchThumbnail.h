#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include <QImage>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The watched region's last capture, scaled to fit the item with its proportions kept.
class WatchThumbnail : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A variant, so that QML can hand it nothing.
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    /// The picture's size once fitted into at most `boxWidth` × `boxHeight`; 0 × 0 without a picture.
    Q_PROPERTY(qreal boxWidth MEMBER m_boxWidth NOTIFY imageChanged)
    Q_PROPERTY(qreal boxHeight MEMBER m_boxHeight NOTIFY imageChanged)
    Q_PROPERTY(QSizeF fitted READ fitted NOTIFY imageChanged)

public:
    explicit WatchThumbnail(QQuickItem* parent = nullptr);

    QVariant image() const { return m_image.isNull() ? QVariant() : QVariant(m_image); }
    void setImage(const QVariant& image);
    QSizeF fitted() const;
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
    qreal m_boxWidth = 0;
    qreal m_boxHeight = 0;
};

}  // namespace skerrow
