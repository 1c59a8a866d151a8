#pragma once

#include "SkerrowKit/Island/IslandTab.h"

namespace skerrow {

/// What the services that depend on the screen must do after the open state or the tab changed: the camera
/// mirror and the teleprompter stop where they are no longer seen.
namespace IslandShown {

struct Input {
    bool expanded = false;
    IslandTab tab = IslandTab::home;
    bool mirrorOpen = false;
    /// The page the mirror was opened on.
    IslandTab mirrorPlace = IslandTab::home;
    /// The teleprompter is not idle.
    bool prompterActive = false;
};

struct Result {
    bool closeMirror = false;
    /// Closing also gives the keyboard focus back.
    bool closePrompter = false;

    bool operator==(const Result&) const = default;
};

Result decide(const Input& input);

}  // namespace IslandShown
}  // namespace skerrow
