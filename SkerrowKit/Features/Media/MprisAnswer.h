#pragma once

#include "SkerrowKit/Features/Media/MediaSource.h"
#include "SkerrowKit/Features/Media/UpNext.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What a player's MPRIS properties say, as read from the bus. Every text is the player's own and untrusted.
struct MprisTrack {
    /// PlaybackStatus: "Playing", "Paused" or "Stopped".
    std::string status;
    std::string title;
    std::vector<std::string> artists;
    std::string album;
    /// xesam:url, the file or stream played.
    std::string url;
    std::optional<std::int64_t> lengthMicros;
    std::optional<std::int64_t> positionMicros;
    std::string artUrl;
    /// 0 to 1 and beyond, as the player says.
    std::optional<double> volume;
    std::optional<bool> shuffle;
    /// LoopStatus: "None", "Track" or "Playlist".
    std::optional<std::string> loopStatus;
};

/// The players' answers written as the read scripts give them, so the answer parser reads MPRIS players too: the
/// Music slot 11 fields, Spotify 10 and VLC 8, each text field cleaned of controls and direction marks and bounded.
namespace MprisAnswer {

inline constexpr std::size_t fieldLimit = 1000;

/// "stopped", or the fields joined by U+001F; numbers in the C locale.
std::string line(const MprisTrack& track, MediaSource source);
/// The up-next answer of a track list: the header, the following records and the head records.
std::string upNext(std::int64_t currentIndex, std::int64_t total, const std::vector<UpNextEntry>& following,
                   const std::vector<UpNextEntry>& head);

}  // namespace MprisAnswer
}  // namespace skerrow
