#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace skerrow::test {

/// Drives every Qt animation while it lives: they stand still until `advance` moves them on by so many
/// milliseconds, however fast or slow the machine.
class AnimationClock : public QAnimationDriver {
public:
    AnimationClock() { install(); }
    ~AnimationClock() override { uninstall(); }
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    void advance(qint64 milliseconds)
    {
        // Animations that were just started begin on the next pass of the event loop, and at the first tick after
        // it: a tick of a millisecond starts them, the rest moves them on.
        QCoreApplication::processEvents();
        tick(1);
        tick(milliseconds - 1);
    }

    /// Counted from the driver's start, as Qt's own driver counts: Qt stops the driver when no animation runs and
    /// starts it again for the next one.
    qint64 elapsed() const override { return isRunning() ? m_elapsed : 0; }

    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    void tick(qint64 milliseconds)
    {
        if (isRunning()) m_elapsed += milliseconds;
        QAnimationDriver::advance();
        QCoreApplication::processEvents();
    }

    qint64 m_elapsed = 0;
};

}  // namespace skerrow::test
