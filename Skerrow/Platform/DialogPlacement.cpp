#include "Skerrow/Platform/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace skerrow::DialogPlacement {
namespace {

/// Qt's right and bottom are the last pixel inside; these are the first outside.
int right(const QRect& rect) { return rect.x() + rect.width(); }
int bottom(const QRect& rect) { return rect.y() + rect.height(); }

/// The parent's screen, else the one of the part kept clear, else `fallback`.
QScreen* screenOf(const DialogStage& stage, QScreen* fallback)
{
    if (stage.parent && stage.parent->screen()) return stage.parent->screen();
    if (!stage.clear.isEmpty()) {
        if (QScreen* screen = QGuiApplication::screenAt(stage.clear.center())) return screen;
    }
    return fallback ? fallback : QGuiApplication::primaryScreen();
}

QPoint originOn(const DialogStage& stage, QScreen* screen, QSize content)
{
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), content);
    return frameOrigin(content, area, stage.clear, stage.parent ? stage.parent->frameGeometry() : QRect());
}

}  // namespace

QPoint frameOrigin(QSize content, const QRect& area, const QRect& clear, const QRect& parent)
{
    const QSize frame(content.width(), content.height() + titleBar);
    const QRect around = !clear.isEmpty() ? clear : !parent.isEmpty() ? parent : area;
    int x = around.x() + (around.width() - frame.width()) / 2;
    int y = around.y() + (around.height() - frame.height()) / 2;
    if (!clear.isEmpty()) {
        const int below = bottom(clear) + gap;
        y = below + frame.height() <= bottom(area) ? below : bottom(area) - frame.height();
    }
    // A frame larger than the screen keeps its top left on it.
    x = std::max(area.x(), std::min(x, right(area) - frame.width()));
    y = std::max(area.y(), std::min(y, bottom(area) - frame.height()));
    return {x, y};
}

void place(QWindow& window, const DialogStage& stage)
{
    window.setTransientParent(stage.parent);
    QScreen* screen = screenOf(stage, window.screen());
    if (screen) window.setScreen(screen);
    window.setFramePosition(originOn(stage, screen, window.size()));
}

void present(QWidget& dialog, const DialogStage& stage)
{
    if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
    // The native window first: its parent and place are set on it before it maps.
    dialog.winId();
    QScreen* screen = screenOf(stage, nullptr);
    if (QWindow* window = dialog.windowHandle()) {
        window->setTransientParent(stage.parent);
        if (screen) window->setScreen(screen);
    }
    // A top-level widget's position is its frame's.
    dialog.move(originOn(stage, screen, dialog.size()));
    dialog.setWindowModality(stage.parent ? Qt::WindowModal : Qt::NonModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

}  // namespace skerrow::DialogPlacement
