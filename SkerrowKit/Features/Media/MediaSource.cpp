/*
 * Looks up each player's names and identity in one constant table, indexed by the enum's value.
 */
#include "SkerrowKit/Features/Media/MediaSource.h"

#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::MediaSources {
namespace {

struct Row {
    std::string_view raw;
    std::string_view shortName;
    std::string_view displayName;
    std::string_view bundleID;
};

// The rows must stand in the order of `MediaSource`, since `row` casts the case to an index. A new
// case needs its row here at the same place and an entry in `allCases`, or lookups read the wrong
// row or go past the end.
constexpr std::array<Row, 3> rows = {{
    {"music", "Music", "Player de música", "com.apple.Music"},
    {"spotify", "Spotify", "Spotify", "com.spotify.client"},
    {"vlc", "VLC", "VLC", "org.videolan.vlc"},
}};

const Row& row(MediaSource source) { return rows[static_cast<std::size_t>(source)]; }

}  // namespace

std::string_view rawValue(MediaSource source) { return row(source).raw; }

std::optional<MediaSource> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto source) { return row(source).raw; });
}

std::string_view shortName(MediaSource source) { return row(source).shortName; }

std::string_view displayName(MediaSource source) { return row(source).displayName; }

std::string_view bundleID(MediaSource source) { return row(source).bundleID; }

}  // namespace skerrow::MediaSources
