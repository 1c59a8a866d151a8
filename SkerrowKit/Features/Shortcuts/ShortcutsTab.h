#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace skerrow {

/// The Shortcuts tab's page: which of its contents shows, how many tiles its grid holds and what its footer says.
namespace ShortcutsTab {

/// The grid's columns: seven of 88 points with 12 between them.
inline constexpr int columns = 7;

enum class Content { prompter, mirror, watch, grid, empty };

/// The teleprompter leaves the grid for a row below it once the grid would hold more than fourteen tiles.
bool prompterInFooter(std::size_t items, bool mirrorShown);
/// Stay-awake and region watch always, the mirror when shown, the teleprompter unless in the footer, the add
/// tile unless the list is full.
int tileCount(std::size_t items, bool mirrorShown, bool full);
/// The first open tool wins (teleprompter, then mirror, then the watch card); else the grid, or the empty state
/// when there are no items and the mirror is hidden.
Content content(bool prompterOpen, bool mirrorOpen, bool mirrorHidden, bool watchShown, std::size_t items);

struct Footer {
    std::string text;
    /// The error and watch colour, else the hint's.
    bool warning = false;
    bool operator==(const Footer&) const = default;
};

/// Below a move notice's place: the error, else the watch's message, else the hint while every tile fits in one
/// row; nothing otherwise.
std::optional<Footer> footer(const std::optional<std::string>& error, const std::optional<std::string>& watchMessage,
                             int tileCount);

}  // namespace ShortcutsTab

}  // namespace skerrow
