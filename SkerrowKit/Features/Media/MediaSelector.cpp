/*
 * Chooses the track to show and a second player to offer, both from the list's order and the
 * player shown before.
 */
#include "SkerrowKit/Features/Media/MediaSelector.h"

#include <algorithm>

namespace skerrow::MediaSelector {
namespace {

// Returns the previous player's track as soon as one passes `keep`, wherever it stands in the
// list; otherwise the first that passed. `first` points into `tracks`, and the result is a copy.
template <typename Keep>
std::optional<NowPlaying> best(const std::vector<NowPlaying>& tracks, std::optional<MediaSource> previous, Keep keep)
{
    const NowPlaying* first = nullptr;
    for (const auto& track : tracks) {
        if (!keep(track)) continue;
        if (previous && track.source == *previous) return track;
        if (!first) first = &track;
    }
    if (!first) return std::nullopt;
    return *first;
}

}  // namespace

std::optional<NowPlaying> pick(const std::vector<NowPlaying>& tracks, std::optional<MediaSource> previous)
{
    // Playing outranks staying put: if the previous player is paused and another plays, the other
    // wins.
    if (auto playing = best(tracks, previous, [](const NowPlaying& t) { return t.isPlaying; })) return playing;
    return best(tracks, previous, [](const NowPlaying&) { return true; });
}

std::optional<MediaSource> alternative(const std::vector<NowPlaying>& tracks, std::optional<MediaSource> shown)
{
    if (!shown) return std::nullopt;
    const auto playing = [](const NowPlaying& t) { return t.isPlaying; };
    // The shown player must itself have a playing track in this read.
    if (std::none_of(tracks.begin(), tracks.end(), [&](const auto& t) { return t.source == *shown && playing(t); })) {
        return std::nullopt;
    }
    for (const auto& track : tracks) {
        if (playing(track) && track.source != *shown) return track.source;
    }
    return std::nullopt;
}

}  // namespace skerrow::MediaSelector
