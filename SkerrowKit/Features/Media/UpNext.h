#pragma once

#include "SkerrowKit/Features/Media/RepeatMode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One of the next tracks of the player's playlist.
struct UpNextEntry {
    /// The track's place in the playlist, from 1.
    std::int64_t index = 0;
    std::string title;
    std::string artist;

    bool operator==(const UpNextEntry&) const = default;
};

/// The next tracks, from the answer: the header (current index U+001F count), the following records and the
/// head records, the three groups split by U+001D; each record is index, title and artist split by U+001F and
/// ended by U+001E.
namespace UpNext {

inline constexpr std::int64_t limit = 3;

/// At most three entries; none with shuffle on, repeat one or a malformed answer.
std::vector<UpNextEntry> parse(std::string_view answer, bool shuffle, RepeatMode repeatMode);
/// The entries after the current one, wrapping to the head of the playlist when it repeats all.
std::vector<UpNextEntry> build(std::int64_t currentIndex, std::int64_t total, bool shuffle, RepeatMode repeatMode,
                               std::vector<UpNextEntry> following, std::vector<UpNextEntry> head, std::int64_t limit);

}  // namespace UpNext
}  // namespace skerrow
