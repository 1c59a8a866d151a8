#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The picker's drawing: the screen's picture dimmed everywhere but inside the dragged rectangle, which is
/// outlined.
class PickerCanvas : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant backdrop READ backdrop WRITE setBackdrop NOTIFY changed)
    Q_PROPERTY(QColor scrim MEMBER m_scrim NOTIFY changed)
    Q_PROPERTY(QColor outline MEMBER m_outline NOTIFY changed)
    /// The dragged rectangle; an empty one while nothing is dragged.
    Q_PROPERTY(QRectF hole MEMBER m_hole NOTIFY changed)

public:
    explicit PickerCanvas(QQuickItem* parent = nullptr);

    QVariant backdrop() const { return m_backdrop; }
    void setBackdrop(const QVariant& backdrop);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QImage m_backdrop;
    QColor m_scrim;
    QColor m_outline;
    QRectF m_hole;
};

}  // namespace skerrow
