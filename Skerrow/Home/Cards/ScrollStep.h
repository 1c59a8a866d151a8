#pragma once

#include "SkerrowKit/Features/Home/StackScroll.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// Turns vertical scrolling over the items it holds into single steps. While active it keeps the gestures that
/// begin over it: the island neither switches tabs nor closes on them (`IslandGestures` looks for it by name).
class ScrollStep : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit ScrollStep(QQuickItem* parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void activeChanged();
    /// +1 to the next, -1 to the one before.
    void stepped(int delta);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_active = false;
    StackScroll m_scroll;
};

}  // namespace skerrow
