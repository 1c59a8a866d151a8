#include "SkerrowKit/Features/Notifications/AccessBackoff.h"

#include <algorithm>

namespace skerrow {

AccessBackoff::AccessBackoff(int deniedEvery) : m_deniedEvery(std::max(1, deniedEvery)) {}

bool AccessBackoff::shouldRead()
{
    if (!m_denied) return true;
    if (++m_ticks < m_deniedEvery) return false;
    m_ticks = 0;
    return true;
}

bool AccessBackoff::record(bool denied)
{
    const bool changed = denied != m_denied;
    m_denied = denied;
    if (!denied) m_ticks = 0;
    return changed;
}

}  // namespace skerrow
