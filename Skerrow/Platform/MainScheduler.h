#pragma once

#include "SkerrowKit/Island/Scheduling.h"

#include <QPointer>

class QObject;

namespace skerrow {

/// The main-thread clock of the logic types: each piece of work is a single-shot timer owned by the context
/// object, so work never outlives its owner and never runs inside the call that scheduled it.
class MainScheduler : public Scheduling {
public:
    explicit MainScheduler(QObject* context);

    /// A delay below 0, or NaN, counts as 0. The cancel action may be called any number of times, also after the
    /// work ran or the context is gone.
    CancelAction schedule(double after, std::function<void()> work) override;

private:
    QPointer<QObject> m_context;
};

}  // namespace skerrow
