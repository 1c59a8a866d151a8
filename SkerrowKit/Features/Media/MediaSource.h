#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace skerrow {

/// The music players whose track the island shows.
enum class MediaSource { music, spotify, vlc };

namespace MediaSources {

inline constexpr std::array<MediaSource, 3> allCases = {MediaSource::music, MediaSource::spotify, MediaSource::vlc};

std::string_view rawValue(MediaSource source);
std::optional<MediaSource> fromRawValue(std::string_view raw);
/// The word used inside messages and command scripts.
std::string_view shortName(MediaSource source);
/// The player's full name.
std::string_view displayName(MediaSource source);
/// The identity of the running application.
std::string_view bundleID(MediaSource source);

}  // namespace MediaSources
}  // namespace skerrow
