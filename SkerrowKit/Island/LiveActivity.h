#pragma once

#include "SkerrowKit/Features/Media/NowPlaying.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// Keeps the media activity on screen for a while after playback pauses.
namespace LiveActivity {

inline constexpr TimeInterval pauseGrace = 10;

/// When the current pause began: nothing without a track or while it plays; else `previous`, or `now` for a
/// pause that starts here. Fed back on each player update it keeps the first moment.
std::optional<Date> pausedSince(std::optional<Date> previous, const std::optional<NowPlaying>& nowPlaying, Date now);

/// A playing track is shown; a paused one only for less than `grace` seconds after the pause began.
bool isVisible(const std::optional<NowPlaying>& nowPlaying, std::optional<Date> pausedSince, Date now,
               TimeInterval grace);

}  // namespace LiveActivity
}  // namespace skerrow
