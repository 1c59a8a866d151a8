#include "Skerrow/Shell/IslandPanel.h"

#include "Skerrow/Platform/X11WindowHints.h"

#include <QKeyEvent>
#include <QPainterPath>
#include <QQuickItem>
#include <QRegion>

namespace skerrow {
namespace {
constexpr Qt::WindowFlags panelFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
constexpr qreal islandRadius = 10;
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
    if (allowed == m_keyboardAllowed) return;
    m_keyboardAllowed = allowed;
    setFlag(Qt::WindowDoesNotAcceptFocus, !allowed);
    if (allowed) requestActivate();
}

void IslandPanel::place(const QRect& frame, const QRect& islandRect)
{
    m_islandRect = islandRect;
    setGeometry(frame);
    // Rounded at the bottom, square where it meets the top edge of the screen.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(islandRect), islandRadius, islandRadius);
    const QRect top(islandRect.x(), islandRect.y(), islandRect.width(), islandRect.height() / 2);
    setMask(QRegion(shape.toFillPolygon().toPolygon()).united(top));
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
    applyPanelHints(*this);
    show();
    applyPanelHints(*this);
}

void IslandPanel::keyPressEvent(QKeyEvent* event)
{
    if (onKey && onKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QQuickView::keyPressEvent(event);
}

}  // namespace skerrow
