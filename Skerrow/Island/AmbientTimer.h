#pragma once

#include <QTimer>

#include <functional>

class QQuickItem;

namespace skerrow {

/// The redraw timer of an ambient animation: it runs only while its item is active, shown in a window and not
/// under reduced motion.
class AmbientTimer {
public:
    AmbientTimer(int interval, std::function<void()> tick);

    void follow(const QQuickItem& item, bool active, bool reduceMotion);
    bool isActive() const { return m_timer.isActive(); }

    /// Seconds since 2001-01-01 UTC, or 0 under reduced motion, so a still decoration keeps one picture.
    static double time(bool reduceMotion);

private:
    QTimer m_timer;
};

}  // namespace skerrow
