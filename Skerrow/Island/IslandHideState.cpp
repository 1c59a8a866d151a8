/*
 * An end time is dropped before the comparison unless the hide is on, so publishing one while
 * already shown emits nothing.
 */
#include "Skerrow/Island/IslandHideState.h"

namespace skerrow {

void IslandHideState::publish(bool hidden, std::optional<Date> until)
{
    if (!hidden) until.reset();
    if (hidden == m_hidden && until == m_until) return;
    m_hidden = hidden;
    m_until = until;
    emit changed();
}

void IslandHideState::show() const
{
    if (onShow) onShow();
}

}  // namespace skerrow
