#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// A painted item that paints only while it is shown. Qt Quick paints a dirty item whether or not it shows, so
/// a hidden layer that follows the island's animated size would otherwise be painted again, on the render
/// thread, on every frame of the animation; it is painted once when it shows again.
class ShownPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QQuickPaintedItem::QQuickPaintedItem;

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    bool m_stale = false;
};

}  // namespace skerrow
