#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace skerrow {

/// What an approve or deny hotkey does with a waiting permission request: the first press brings the request on
/// screen, a later press once the approval card has armed (`ApprovalPane::armDelay` after the request became
/// visible) answers it. Approve never answers a request whose detail cannot be read at a glance.
namespace HotkeyApproval {

inline constexpr int glanceLines = 3;
inline constexpr std::size_t glanceCharacters = 180;
inline constexpr std::size_t glanceColumns = 50;

/// Answer the request with this id now.
struct Answer {
    std::string id;
    bool operator==(const Answer&) const = default;
};
/// First bring the request on screen.
struct ShowRequest {
    bool operator==(const ShowRequest&) const = default;
};
struct Nothing {
    bool operator==(const Nothing&) const = default;
};
using Step = std::variant<Answer, ShowRequest, Nothing>;

/// Not empty, at most 180 characters, and at most 3 rows of 50 columns (an empty line takes a row).
bool fitsAtAGlance(std::string_view detail);

/// `allowing`: the approve hotkey (deny does not look at the detail).
Step step(const std::optional<std::string>& pendingID, const std::optional<std::string>& shownID,
          std::optional<Date> shownSince, Date now, bool allowing, std::string_view detail, bool concealed);

}  // namespace HotkeyApproval

}  // namespace skerrow
