#include "SkerrowKit/Island/OpenCloseCycle.h"

namespace skerrow {

void OpenCloseCycle::start(int remaining)
{
    if (remaining < 1) return;
    m_scheduler->schedule(closedFor, m_liveness.guard([this, remaining] {
        if (open) open();
        m_scheduler->schedule(openFor, m_liveness.guard([this, remaining] {
            if (close) close();
            start(remaining - 1);
        }));
    }));
}

}  // namespace skerrow
