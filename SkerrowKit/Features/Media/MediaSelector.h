#pragma once

#include "SkerrowKit/Features/Media/MediaSource.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"

#include <optional>
#include <vector>

namespace skerrow {

/// Which player's track the island shows, from the tracks of one read in player order.
namespace MediaSelector {

/// A playing track of the player shown before, else the first playing; without one playing, the same rule over
/// every track; nothing for none.
std::optional<NowPlaying> pick(const std::vector<NowPlaying>& tracks, std::optional<MediaSource> previous);
/// Another playing player, offered only while the shown one plays itself.
std::optional<MediaSource> alternative(const std::vector<NowPlaying>& tracks, std::optional<MediaSource> shown);

}  // namespace MediaSelector
}  // namespace skerrow
