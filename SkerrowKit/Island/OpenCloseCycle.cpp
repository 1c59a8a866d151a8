#include "SkerrowKit/Island/OpenCloseCycle.h"

#include <utility>

namespace skerrow {

void OpenCloseCycle::start(int remaining)
{
    if (remaining < 1) return;
    m_scheduler->schedule(closedFor, m_liveness.guard([this, remaining] {
        m_waitingRounds = remaining;
        if (open) open();
    }));
}

void OpenCloseCycle::shellOpened()
{
    if (m_waitingRounds == 0) return;
    const int remaining = std::exchange(m_waitingRounds, 0);
    m_scheduler->schedule(openFor, m_liveness.guard([this, remaining] {
        // The closed phase counts from the request too, not from the end of the work the close sets off.
        start(remaining - 1);
        if (close) close();
    }));
}

}  // namespace skerrow
