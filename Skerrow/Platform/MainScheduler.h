#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

namespace skerrow {

/// The app's clock for delayed work: Qt timers on the main thread. Work still pending when the scheduler goes
/// is dropped; cancel actions stay safe to call after that.
class MainScheduler : public Scheduling {
public:
    MainScheduler() = default;
    MainScheduler(const MainScheduler&) = delete;
    MainScheduler& operator=(const MainScheduler&) = delete;

    CancelAction schedule(double after, std::function<void()> work) override;

private:
    /// Parent of the pending timers.
    QObject m_timers;
};

}  // namespace skerrow
