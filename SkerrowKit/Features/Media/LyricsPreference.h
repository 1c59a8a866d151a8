#pragma once

#include <string_view>

namespace skerrow {

/// The synced lyrics of the playing track, fetched from a public lyrics service only while switched on.
namespace LyricsPreference {

inline constexpr std::string_view enabledKey = "lyricsEnabled";
/// The service's host, named to the user before anything is sent.
inline constexpr std::string_view host = "lrclib.net";

}  // namespace LyricsPreference
}  // namespace skerrow
