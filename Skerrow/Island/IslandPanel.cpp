#include "Skerrow/Island/IslandPanel.h"

#include "Skerrow/Platform/X11WindowHints.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickItem>

namespace skerrow {
namespace {
// What the island does, as it happens; the end-to-end tests follow it.
Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)
// The start-up's marks, for bench/startup.sh.
Q_LOGGING_CATEGORY(startLog, "com.vardel.brimlet.start")

constexpr Qt::WindowFlags panelFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
}  // namespace

IslandPanel::IslandPanel(QQmlEngine& engine) : QQuickView(&engine, nullptr)
{
    setFlags(panelFlags);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    setTitle(QStringLiteral("Brimlet"));
    // Logged on the render thread itself, when the swap happens.
    connect(
        this, &QQuickWindow::frameSwapped, this, [] { qCDebug(startLog, "first frame swapped"); },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    // Swaps are told from the render thread; the note reaches the panel's own thread, with the view's size as
    // the render thread took it for that frame (while this thread waited in the synchronisation).
    connect(
        this, &QQuickWindow::afterSynchronizing, this, [this] { m_syncedSize = contentItem()->size().toSize(); },
        Qt::DirectConnection);
    connect(
        this, &QQuickWindow::frameSwapped, this,
        [this] {
            QMetaObject::invokeMethod(
                this, [this, size = m_syncedSize] { frameDrawn(size); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

QUrl IslandPanel::viewSource()
{
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Skerrow/Island/qml/IslandView.qml"));
}

QUrl IslandPanel::openViewSource()
{
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Skerrow/Island/qml/OpenIslandLoaded.qml"));
}

// The render thread stops drawing the window before the members its signals reach go.
IslandPanel::~IslandPanel() { destroy(); }

void IslandPanel::frameDrawn(QSize size)
{
    if (size != m_drawnSize) {
        m_drawnSize = size;
        emit drawnSizeChanged(size);
    }
    // The view's start-up drawing, which readies the renderer, does not count as the island's first frame.
    if (m_firstFrameDrawn) return;
    const QVariant ready = rootObject() ? rootObject()->property("ready") : QVariant();
    if (ready.isValid() && !ready.toBool()) return;
    m_firstFrameDrawn = true;
    qCDebug(islandLog, "first frame");
    qCDebug(startLog, "island ready");
    emit firstFrameSwapped();
}

void IslandPanel::setKeyboardAllowed(bool allowed)
{
    if (allowed == m_keyboardAllowed) return;
    m_keyboardAllowed = allowed;
    setFlag(Qt::WindowDoesNotAcceptFocus, !allowed);
    if (allowed) requestActivate();
}

void IslandPanel::setIslandRect(const QRect& islandRect)
{
    m_islandRect = islandRect;
    if (QQuickItem* root = rootObject()) root->setProperty("islandRect", QRectF(islandRect));
}

void IslandPanel::present()
{
    presentPanel(*this);
    m_pointerFrame.raise();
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
