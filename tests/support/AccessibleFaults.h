#pragma once

#include <QStringList>

class QQuickWindow;

namespace skerrow::test {

/// The controls (buttons, switches, sliders, fields, tabs) a screen reader finds on screen in the window without
/// a name, one line each. Needs a live accessibility bridge (`AccessibilityBus`).
QStringList unnamedControls(QQuickWindow& window);

/// The elements reported as on screen that are not drawn: under a closed panel, fully transparent, of no size,
/// or outside the window or their clipping parents.
QStringList unseenOnScreen(QQuickWindow& window);

}  // namespace skerrow::test
