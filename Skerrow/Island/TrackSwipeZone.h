#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// An invisible area whose sideways trackpad swipes switch the playing track; views place it behind the area
/// that shows the track. It takes no pointer events itself: the island's scroll routing looks for it under the
/// pointer.
class TrackSwipeZone : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TrackSwipeZone(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
};

}  // namespace skerrow
