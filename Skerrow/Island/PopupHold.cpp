#include "Skerrow/Island/PopupHold.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace skerrow {

PopupHold::PopupHold(QQuickWindow& window, Keep keepOpen, QObject* parent)
    : QObject(parent), m_window(window), m_keepOpen(std::move(keepOpen))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &PopupHold::recount);
    // The window makes its overlay with the first pop-up, and tells of the new child while the overlay is still
    // being made, when it is not yet known for one: it is looked for a turn later.
    connect(m_window.contentItem(), &QQuickItem::childrenChanged, this, &PopupHold::findOverlay, Qt::QueuedConnection);
    findOverlay();
}

void PopupHold::findOverlay()
{
    if (m_overlay) return;
    for (QQuickItem* child : m_window.contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        m_overlay = child;
        connect(child, &QQuickItem::childrenChanged, &m_settle, qOverload<>(&QTimer::start));
        connect(child, &QQuickItem::visibleChildrenChanged, &m_settle, qOverload<>(&QTimer::start));
        m_settle.start();
        return;
    }
}

bool PopupHold::popupShown() const
{
    if (!m_overlay) return false;
    for (const QQuickItem* item : m_overlay->childItems()) {
        // A pop-up's own item belongs to the pop-up; the overlay's other items (a modal one's dimmer) do not.
        const QObject* popup = item->parent();
        if (item->isVisible() && popup && popup->inherits("QQuickPopup") && !popup->inherits("QQuickToolTip")) {
            return true;
        }
    }
    return false;
}

void PopupHold::recount()
{
    if (!popupShown()) m_hold.reset();
    else if (!m_hold) m_hold = m_keepOpen();
}

}  // namespace skerrow
