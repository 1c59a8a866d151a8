#pragma once

#include "SkerrowKit/Features/Home/NowCard.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// What the services that depend on the screen must do after the open state, the tab or the Home card
/// changed: the camera mirror and the teleprompter stop where they are no longer seen, and the approval card's
/// time on screen starts once and ends with it.
namespace IslandShown {

struct Input {
    bool expanded = false;
    bool contentVisible = false;
    IslandTab tab = IslandTab::home;
    std::optional<NowCard> nowShowing{};
    bool mirrorOpen = false;
    /// The page the mirror was opened on.
    IslandTab mirrorPlace = IslandTab::home;
    /// The teleprompter is not idle.
    bool prompterActive = false;
    std::optional<Date> sessionsShownSince{};
    Date now{};
};

struct Result {
    bool closeMirror = false;
    /// Closing also gives the keyboard focus back.
    bool closePrompter = false;
    std::optional<Date> sessionsShownSince;

    bool operator==(const Result&) const = default;
};

Result decide(const Input& input);

}  // namespace IslandShown
}  // namespace skerrow
