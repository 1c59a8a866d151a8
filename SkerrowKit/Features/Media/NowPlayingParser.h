#pragma once

#include "SkerrowKit/Features/Media/MediaSource.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"

#include <optional>
#include <string_view>

namespace skerrow {

/// Reads a player's answer line: fields split by U+001F, empty fields kept.
namespace NowPlayingParser {

inline constexpr char separator = '\x1f';

/// The track of the answer; nothing for "stopped", a short answer, an unknown state or an empty title.
std::optional<NowPlaying> parse(std::string_view answer, MediaSource source);
/// "true" or "false" once trimmed and lower-cased; nothing otherwise.
std::optional<bool> boolean(std::string_view text);
/// The number of a field, trimmed, a decimal comma read as a point, whatever the process's locale; nothing
/// unless the whole text is a number.
std::optional<double> number(std::string_view text);

}  // namespace NowPlayingParser
}  // namespace skerrow
