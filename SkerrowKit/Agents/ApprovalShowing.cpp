#include "SkerrowKit/Agents/ApprovalShowing.h"

#include "SkerrowKit/Agents/ApprovalPane.h"

namespace skerrow {

void ApprovalShowing::show(const std::optional<std::string>& id, Date now)
{
    if (id == m_id) return;
    if (m_id && ApprovalPane::armed(m_since, now)) m_lastRead = m_id;
    m_id = id;
    m_since = now;
}

std::optional<Date> ApprovalShowing::shownSince(std::string_view id) const
{
    if (!m_id || *m_id != id) return std::nullopt;
    return m_since;
}

std::optional<TimeInterval> ApprovalShowing::untilArmed(std::string_view id, Date now) const
{
    const auto since = shownSince(id);
    if (!since) return std::nullopt;
    if (ApprovalPane::armed(*since, now)) return 0.0;
    // The time on screen, as the difference of the two dates, is exact: a request just shown waits the whole delay.
    return ApprovalPane::armDelay - (now - *since);
}

bool ApprovalShowing::read(std::string_view id, Date now) const
{
    return untilArmed(id, now) == 0.0 || m_lastRead == id;
}

}  // namespace skerrow
