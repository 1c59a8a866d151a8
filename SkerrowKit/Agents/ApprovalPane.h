#pragma once

#include "SkerrowKit/Agents/CommandRisk.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Agents/PermissionDiff.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The texts and choices of the approval card: what will run, shown so that nothing in it can hide, who asked
/// and when, and when its buttons take clicks.
namespace ApprovalPane {

/// Seconds after a request reaches the screen before it can be answered: by the card's buttons or by a hotkey.
inline constexpr TimeInterval armDelay = 0.6;
/// The most characters the command box shows. A longer detail cannot be allowed here anyway, and laying out
/// megabytes of text would stall the island.
inline constexpr std::size_t shownLimit = 8000;

/// The text with every character that draws nothing or changes the drawing of its neighbours (controls other
/// than line feed and tab, format characters such as bidi overrides and zero-width marks, default-ignorable
/// characters, line and paragraph separators, spaces other than U+0020) written as "⟨U+202E⟩".
std::string visible(std::string_view text);

/// The command box of a request without a diff: its detail, or its tool when the detail is empty; made visible
/// and cut after `shownLimit` characters with a last line "…".
std::string commandText(const PendingPermission& request);

struct DiffLine {
    PermissionDiff::Kind kind = PermissionDiff::Kind::header;
    /// With "- " or "+ " before removed and added lines.
    std::string text;

    bool operator==(const DiffLine&) const = default;
};
/// The lines of a diff preview as the box shows them, made visible.
std::vector<DiffLine> diffLines(const PermissionDiff& diff);

/// "quer " and the request's title in lower case.
std::string wants(const PendingPermission& request);
/// "+2" for three waiting requests; empty for one.
std::string more(std::size_t waiting);
/// The folder with the home folder written as "~".
std::string abbreviated(std::string_view path, std::string_view home);
/// What stands between the folder and the age: " · pediu " after a folder, "pediu " without one.
std::string asked(bool hasFolder);
/// The buttons take clicks from `armDelay` after the request reached the card.
bool armed(Date shownSince, Date now);
/// "Risco: só lê", the seal's accessible name.
std::string riskLabel(CommandRisk risk);
/// What an explanation of the request says aloud: its risk when it has one, the sentence, and where it was
/// generated (on this computer when `here`), whether or not the mark is drawn.
std::string explanationLabel(std::string_view sentence, std::optional<CommandRisk> risk, bool here = true);
/// The palette colour of a seal: "success", "warning" or "danger" by the risk's level.
std::string_view riskTone(CommandRisk risk);

}  // namespace ApprovalPane

/// The age of a waiting request: "agora" while it is fresh, then the relative wording, which counts up.
namespace RequestAge {

std::string text(Date createdAt, Date now);
/// Seconds from `now` until `text` changes.
TimeInterval nextChange(Date createdAt, Date now);

}  // namespace RequestAge
}  // namespace skerrow
