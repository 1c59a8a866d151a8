#pragma once

#include "SkerrowKit/Features/Media/MediaSource.h"
#include "SkerrowKit/Features/Media/RepeatMode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

/// The current track of one player. An absent optional field means the player has no such control.
struct NowPlaying {
    MediaSource source = MediaSource::music;
    std::string title;
    std::string artist;
    std::string album;
    /// Seconds; 0 when unknown.
    double duration = 0;
    /// Seconds; 0 when unknown.
    double position = 0;
    bool isPlaying = false;
    /// An http or https address of the cover.
    std::optional<std::string> artworkURL;
    /// 0 to 100.
    std::optional<std::int64_t> volume;
    std::optional<bool> shuffle;
    std::optional<RepeatMode> repeatMode;
    std::optional<bool> loved;

    /// The track's identity across polls: source, title, artist and album joined by U+001F.
    std::string trackKey() const;
    /// Position over duration, within 0 … 1; 0 without a duration.
    double progress() const;

    /// "m:ss", or "h:mm:ss" from one hour on; anything not above 0 reads as 0.
    static std::string formatTime(double seconds);
    /// "-" and the time left; "-0:00" without a usable duration.
    static std::string formatRemaining(double position, double duration);

    bool operator==(const NowPlaying&) const = default;
};

}  // namespace skerrow
