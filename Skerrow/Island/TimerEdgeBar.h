#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// One bar of the timer along the closed island's bottom edge: where it starts, its length and its lit part.
/// A default one is absent.
struct TimerEdgeBar {
    Q_GADGET
    QML_VALUE_TYPE(timerEdgeBar)
    Q_PROPERTY(bool present MEMBER present CONSTANT)
    Q_PROPERTY(qreal x MEMBER x CONSTANT)
    Q_PROPERTY(qreal length MEMBER length CONSTANT)
    Q_PROPERTY(qreal filled MEMBER filled CONSTANT)
public:
    bool present = false;
    qreal x = 0;
    qreal length = 0;
    qreal filled = 0;

    bool operator==(const TimerEdgeBar&) const = default;
};

}  // namespace skerrow
