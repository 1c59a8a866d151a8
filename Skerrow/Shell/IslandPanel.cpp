/*
 * A frameless, transparent tool window for the island's QML that stays on top and refuses keyboard
 * focus until setKeyboardAllowed lets it in.
 */
#include "Skerrow/Shell/IslandPanel.h"

#include "Skerrow/Platform/X11WindowHints.h"

#include <QKeyEvent>
#include <QQuickItem>

namespace skerrow {
namespace {
constexpr Qt::WindowFlags panelFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
}  // namespace

IslandPanel::IslandPanel()
{
    setFlags(panelFlags);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setTitle(QStringLiteral("Brimlet"));
}

void IslandPanel::setKeyboardAllowed(bool allowed)
{
    // A repeated call changes no flag and does not ask for activation again.
    if (allowed == m_keyboardAllowed) return;
    m_keyboardAllowed = allowed;
    setFlag(Qt::WindowDoesNotAcceptFocus, !allowed);
    if (allowed) requestActivate();
}

void IslandPanel::setIslandRect(const QRect& islandRect)
{
    m_islandRect = islandRect;
    // Before the QML is loaded there is no root object, and the member alone takes the rectangle.
    if (QQuickItem* root = rootObject()) root->setProperty("islandRect", QRectF(islandRect));
}

void IslandPanel::present()
{
    if (isVisible()) {
        raise();
        return;
    }
    // A window that maps comes up in front; the hints go on before and again after.
    create();
    // create() has made the native window by now, so the hints can be set before show() maps it.
    applyPanelHints(*this);
    show();
    applyPanelHints(*this);
}

void IslandPanel::keyPressEvent(QKeyEvent* event)
{
    // A key the handler returns true for stops here; the rest go on to the view.
    if (onKey && onKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QQuickView::keyPressEvent(event);
}

}  // namespace skerrow
