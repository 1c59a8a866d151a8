/*
 * Value types for the player commands, gathered in one variant that can be copied, compared and
 * dispatched by type. Seek is the first alternative, so a default-constructed MediaCommand is a
 * seek to 0 seconds.
 */
#pragma once

#include "SkerrowKit/Features/Media/RepeatMode.h"

#include <variant>

namespace skerrow {

/// The commands a media player takes, one type per case.
namespace MediaCommands {

struct Seek {
    double seconds = 0;
    bool operator==(const Seek&) const = default;
};
/// 0 to 100.
struct Volume {
    // The type does not enforce the range; `MediaScrub::clampVolume` yields a level within it.
    int level = 0;
    bool operator==(const Volume&) const = default;
};
struct SetShuffle {
    bool on = false;
    bool operator==(const SetShuffle&) const = default;
};
struct SetRepeat {
    RepeatMode mode = RepeatMode::off;
    bool operator==(const SetRepeat&) const = default;
};
struct SetLoved {
    bool loved = false;
    bool operator==(const SetLoved&) const = default;
};
// With no fields, two of these are equal whenever the variant holds this type in both.
struct PlayPause {
    bool operator==(const PlayPause&) const = default;
};
struct Next {
    bool operator==(const Next&) const = default;
};
struct Previous {
    bool operator==(const Previous&) const = default;
};

}  // namespace MediaCommands

using MediaCommand =
    std::variant<MediaCommands::Seek, MediaCommands::Volume, MediaCommands::SetShuffle, MediaCommands::SetRepeat,
                 MediaCommands::SetLoved, MediaCommands::PlayPause, MediaCommands::Next, MediaCommands::Previous>;

}  // namespace skerrow
