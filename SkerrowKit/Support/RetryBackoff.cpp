/*
 * Hands out the stored wait, then doubles it: 32 is followed by 60.
 */
#include "SkerrowKit/Support/RetryBackoff.h"

#include <algorithm>

namespace skerrow {

double RetryBackoff::next()
{
    const double wait = m_wait;
    m_wait = std::min(m_wait * 2, longest);
    return wait;
}

}  // namespace skerrow
