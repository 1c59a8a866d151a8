/*
 * Applies a hide or a show in one step and fixes the end at that moment; a show is accepted even
 * while requests wait, and clears the end.
 */
#include "SkerrowKit/Island/ManualHideState.h"

namespace skerrow {

bool ManualHideState::set(const std::optional<ManualHide>& hide, std::size_t pendingRequests, Date now,
                          std::string_view timeZoneID)
{
    if (hide && !ManualHide::canHide(pendingRequests)) return false;
    hidden = hide.has_value();
    until = hide ? hide->end(now, timeZoneID) : std::nullopt;
    return true;
}

std::optional<ManualHide> ManualHideState::toggled(Date now) const
{
    // A hide whose end has passed counts as shown even if `hidden` is still true, so the hotkey
    // then hides again.
    if (isActive(now)) return std::nullopt;
    return ManualHide::untilShown();
}

}  // namespace skerrow
