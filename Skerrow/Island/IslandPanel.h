#pragma once

#include "Skerrow/Platform/PointerFrame.h"

#include <QQuickView>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QUrl>

#include <functional>

namespace skerrow {

/// The island's window: frameless, above other windows on every workspace, never in the taskbar or the pager,
/// and not taking the keyboard unless the island asks for it. The panel placement moves and shapes it.
class IslandPanel : public QQuickView {
    Q_OBJECT

public:
    /// The view's components come from `engine`, which outlives the panel.
    explicit IslandPanel(QQmlEngine& engine);
    ~IslandPanel() override;

    /// The island's view, for `setSource` and for compiling it ahead in the panel's engine.
    static QUrl viewSource();
    /// The open island the view loads once its first frame is drawn, for compiling it ahead.
    static QUrl openViewSource();

    /// A key press; answers whether it was handled.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKey;

    bool keyboardAllowed() const { return m_keyboardAllowed; }
    /// True lets the panel take the keyboard and asks for it; false gives it back.
    void setKeyboardAllowed(bool allowed);

    /// The island's rectangle inside the window, handed to the view.
    void setIslandRect(const QRect& islandRect);
    QRect islandRect() const { return m_islandRect; }
    /// The same rectangle on the desktop.
    QRect islandOnScreen() const { return m_islandRect.translated(position()); }

    /// The part of the window, outside its shape, that takes the pointer all the same; empty for none.
    void setPointerFrame(const QRegion& region) { m_pointerFrame.setRegion(region); }

    /// Shows the panel with its workspace hints and raises it.
    void present();
    /// Whether the island's first frame has reached the screen.
    bool firstFrameDrawn() const { return m_firstFrameDrawn; }
    /// The window's size in its last frame on screen.
    QSize drawnSize() const { return m_drawnSize; }

signals:
    /// Once, when the island's first frame has reached the screen, after the view's start-up drawing (a view
    /// with a `ready` property is waited for): from here on the renderer holds up nothing it has drawn before.
    void firstFrameSwapped();
    /// A frame at a new window size has reached the screen.
    void drawnSizeChanged(QSize size);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void frameDrawn(QSize size);

    bool m_keyboardAllowed = false;
    bool m_firstFrameDrawn = false;
    QSize m_drawnSize;
    /// Written and read on the render thread.
    QSize m_syncedSize;
    QRect m_islandRect;
    PointerFrame m_pointerFrame{*this};
};

}  // namespace skerrow
