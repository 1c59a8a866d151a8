/*
 * Turns the count of waiting requests into an activity that is updated or removed on every call,
 * while the callbacks run only on a change between none and some.
 */
#include "SkerrowKit/Island/PermissionActivity.h"

#include "SkerrowKit/Activity/ActivityIDs.h"

namespace skerrow {

void PermissionActivity::changed(std::size_t count, bool expanded)
{
    const bool was = m_attention;
    m_attention = count > 0;
    if (m_attention != was && onAttention) onAttention(m_attention);
    // Going from 2 to 3 requests leaves the page alone.
    if (m_attention && !was && expanded && onShowHome) onShowHome();

    if (m_attention) {
        m_presenter.upsert(
            ActivityItem(std::string(ActivityIDs::permission), ActivityKind::permission, std::to_string(count)));
    } else {
        m_presenter.remove(ActivityIDs::permission);
    }
}

}  // namespace skerrow
