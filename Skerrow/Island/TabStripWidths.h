#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The tab strip's two sides beside the closed island's width, and the room of the tab pill in the left one.
struct TabStripWidths {
    Q_GADGET
    QML_VALUE_TYPE(tabStripWidths)
    Q_PROPERTY(qreal side MEMBER side CONSTANT)
    Q_PROPERTY(qreal pillRoom MEMBER pillRoom CONSTANT)
public:
    qreal side = 0;
    qreal pillRoom = 0;

    bool operator==(const TabStripWidths&) const = default;
};

}  // namespace skerrow
