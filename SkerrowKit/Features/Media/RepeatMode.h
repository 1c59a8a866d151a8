#pragma once

#include "SkerrowKit/Features/Media/MediaSource.h"

#include <optional>
#include <string_view>

namespace skerrow {

/// A player's repeat state; the raw values are the words of the Music app's "song repeat".
enum class RepeatMode { off, one, all };

namespace RepeatModes {

std::string_view rawValue(RepeatMode mode);
std::optional<RepeatMode> fromRawValue(std::string_view raw);

/// The state after the repeat button: off, all, one (only the Music app repeats one track), off.
RepeatMode next(RepeatMode mode, MediaSource source);

}  // namespace RepeatModes
}  // namespace skerrow
