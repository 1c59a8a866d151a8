/*
 * Runs a small frameless window that hands pointer entry, pointer exit and left presses to
 * replaceable callbacks.
 */
#include "Skerrow/Island/PresencePanel.h"

#include "Skerrow/Platform/X11WindowHints.h"

#include <QMouseEvent>

namespace skerrow {

PresencePanel::PresencePanel()
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
             Qt::NoDropShadowWindowHint);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setTitle(QStringLiteral("Brimlet"));
}

void PresencePanel::present()
{
    if (isVisible()) {
        raise();
        return;
    }
    // create() makes the native window, so the hints are applied once before it shows and again
    // after.
    create();
    applyPanelHints(*this);
    show();
    applyPanelHints(*this);
}

bool PresencePanel::event(QEvent* event)
{
    if (event->type() == QEvent::Enter) onEnter();
    else if (event->type() == QEvent::Leave) onExit();
    // The callbacks do not consume the event: the scene still gets it.
    return QQuickView::event(event);
}

void PresencePanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) onClick();
    event->accept();
}

}  // namespace skerrow
