#include "SkerrowKit/Design/HelpHintGate.h"

namespace skerrow {

double HelpHintGate::delayBeforeShowing(Date now) const
{
    if (m_visible) return 0;
    if (m_hiddenAt) {
        const double elapsed = now - *m_hiddenAt;
        // A clock set back after the hide gives a negative time: the full delay.
        if (elapsed >= 0 && elapsed < grace) return 0;
    }
    return delay;
}

void HelpHintGate::didShow()
{
    m_visible = true;
    m_hiddenAt.reset();
}

void HelpHintGate::didHide(Date now)
{
    if (!m_visible) return;
    m_visible = false;
    m_hiddenAt = now;
}

}  // namespace skerrow
