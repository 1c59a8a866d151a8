/*
 * Decides what a single key press does from the state passed in and remembers nothing between
 * presses. The caller's shownID and shownSince are what make a second press differ from the first.
 */
#include "SkerrowKit/Island/HotkeyApproval.h"

#include "SkerrowKit/Agents/ApprovalPane.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::HotkeyApproval {

bool fitsAtAGlance(std::string_view detail)
{
    if (detail.empty() || TextUnits::characterCount(detail) > glanceCharacters) return false;
    std::size_t rows = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = detail.find('\n', start);
        const auto line = detail.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::size_t length = TextUnits::characterCount(line);
        // Rounds up to whole rows: 100 characters give 149 / 50 = 2, and 151 give 200 / 50 = 4,
        // too many even though under the character limit.
        rows += length == 0 ? 1 : (length + glanceColumns - 1) / glanceColumns;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return rows <= static_cast<std::size_t>(glanceLines);
}

Step step(const std::optional<std::string>& pendingID, const std::optional<std::string>& shownID,
          std::optional<Date> shownSince, Date now, bool allowing, std::string_view detail, bool concealed)
{
    if (!pendingID || concealed) return Nothing{};
    // If another request is on screen, its time says nothing about this one.
    if (shownID != pendingID || !shownSince) return ShowRequest{};
    // The same arming as the card's buttons: a key is no faster way past it than a click.
    if (!ApprovalPane::armed(*shownSince, now)) return ShowRequest{};
    if (allowing && !fitsAtAGlance(detail)) return ShowRequest{};
    return Answer{*pendingID};
}

}  // namespace skerrow::HotkeyApproval
