#pragma once

#include "Skerrow/Platform/DialogStage.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;
class QWindow;

namespace skerrow {

/// Where the app's dialogs and windows come up: in front of the window they were asked from, and below the open
/// island where the screen has room for them there, so that neither hides the other's top.
namespace DialogPlacement {

/// Between the part kept in view and the frame below it.
inline constexpr int gap = 12;
/// What a window manager's title bar may add above a window's content.
inline constexpr int titleBar = 32;

/// The frame's top left for content of `content` size on the screen `area`: centred under `clear` where the
/// frame fits below it, else as low as the screen allows; centred on `parent` without a part to keep clear, else
/// on the screen; always within the screen.
QPoint frameOrigin(QSize content, const QRect& area, const QRect& clear, const QRect& parent);

/// Moves the window's frame where `frameOrigin` puts it on the stage's screen and makes it belong to the stage's
/// parent, so a window manager keeps it in front of that.
void place(QWindow& window, const DialogStage& stage);

/// Shows a dialog made on the heap without blocking: placed, in front of its parent (whose input it blocks while
/// it is up) and with the keyboard.
void present(QWidget& dialog, const DialogStage& stage);

}  // namespace DialogPlacement
}  // namespace skerrow
