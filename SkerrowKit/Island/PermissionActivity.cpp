#include "SkerrowKit/Island/PermissionActivity.h"

#include "SkerrowKit/Island/ActivityIDs.h"

namespace skerrow {

void PermissionActivity::changed(const std::vector<std::string>& ids, bool expanded, Date now)
{
    std::optional<std::string> first;
    if (!ids.empty()) first = ids.front();
    if (first != m_firstPendingID) {
        m_firstPendingID = first;
        m_firstPendingSince = now;
    }

    const bool was = m_attention;
    m_attention = !ids.empty();
    if (m_attention != was && onAttention) onAttention(m_attention);
    if (m_attention && !was && expanded && onShowHome) onShowHome();

    if (m_attention) {
        m_presenter.upsert(ActivityItem(std::string(ActivityIDs::permission), ActivityKind::permission,
                                        std::to_string(ids.size())));
    } else {
        m_presenter.remove(ActivityIDs::permission);
    }
}

}  // namespace skerrow
