#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Which waiting request is on screen and since when: the one record that the approval card's buttons and the
/// approve and deny hotkeys arm from, so that a request arms once, `ApprovalPane::armDelay` after it came on
/// screen, whichever of them answers it. It also keeps the last request that left the screen armed: the card
/// shows the oldest request until it goes, so that one is the only waiting request the user may have read.
class ApprovalShowing {
public:
    /// The request on screen now, or none. The one already on screen keeps the moment it came; another starts
    /// from `now`.
    void show(const std::optional<std::string>& id, Date now);

    const std::optional<std::string>& shownID() const { return m_id; }
    /// Since when `id` has been on screen; nothing when it is not.
    std::optional<Date> shownSince(std::string_view id) const;
    /// Seconds from `now` until `id` arms: zero once it has; nothing when it is not on screen.
    std::optional<TimeInterval> untilArmed(std::string_view id, Date now) const;
    /// Whether `id` is on screen armed, or was when it last left the screen: the user could read and answer it.
    bool read(std::string_view id, Date now) const;

private:
    std::optional<std::string> m_id;
    Date m_since{};
    std::optional<std::string> m_lastRead;
};

}  // namespace skerrow
