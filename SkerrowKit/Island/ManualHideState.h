#pragma once

#include "SkerrowKit/Island/ManualHide.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skerrow {

/// The island hidden by hand: shown → hidden (menu, URL, hotkey) → shown again by the end timer, a show request,
/// the hotkey or a newly arrived permission request. Not stored: every launch starts shown.
struct ManualHideState {
    bool hidden = false;
    /// End of the hide; nothing for a hide until shown.
    std::optional<Date> until;

    /// A hide (or a show, for nothing). Refused, leaving everything as it was, when a hide is asked while a
    /// permission request waits. Answers whether the state was applied: the caller then re-arms the end timer
    /// at `until` (a date already past fires at once) and re-evaluates concealment.
    bool set(const std::optional<ManualHide>& hide, std::size_t pendingRequests, Date now, std::string_view timeZoneID);

    /// The hide is in force: hidden, and its end not yet reached.
    bool isActive(Date now) const { return ManualHide::isActive(hidden, until, now); }

    /// What the hide-island hotkey asks for: a show while a hide is in force, else a hide until shown.
    std::optional<ManualHide> toggled(Date now) const;

    /// A new permission request shows an island hidden by hand.
    bool showsForRequest(const std::set<std::string>& previous, const std::set<std::string>& current, Date now) const
    {
        return isActive(now) && ManualHide::revealForRequest(previous, current);
    }

    bool operator==(const ManualHideState&) const = default;
};

}  // namespace skerrow
