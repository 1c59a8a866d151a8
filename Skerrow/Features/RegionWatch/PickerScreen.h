#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <QImage>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace skerrow {

/// What one screen's picker view reads and calls: the screen as it was when the picker opened, and the way to
/// hand on a drag (in the view's own space) or a cancel.
class PickerScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the region picker")
    /// The screen's picture under the scrim: without a compositor nothing shows through a window.
    Q_PROPERTY(QVariant backdrop READ backdrop CONSTANT)

public:
    PickerScreen(QImage backdrop, std::function<void(Rect)> onPick, std::function<void()> onCancel,
                 QObject* parent = nullptr);

    QVariant backdrop() const { return m_backdrop; }

    /// A finished drag; one too small is ignored, and the picker stays for another.
    Q_INVOKABLE void pick(qreal x, qreal y, qreal width, qreal height);
    Q_INVOKABLE void cancel();

private:
    QImage m_backdrop;
    std::function<void(Rect)> m_onPick;
    std::function<void()> m_onCancel;
};

}  // namespace skerrow
