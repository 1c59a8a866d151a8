#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One timed line of synced lyrics; an empty text stands for an instrumental gap.
struct LyricLine {
    /// Seconds from the start of the track, never negative.
    double time = 0;
    std::string text;

    bool operator==(const LyricLine&) const = default;
};

/// The LRC text format of synced lyrics: lines led by "[mm:ss.xx]" tags.
namespace LRC {

/// The timed lines, sorted by time (equal times in reading order); empty for text without a usable time tag.
std::vector<LyricLine> parse(std::string_view text);
/// The seconds of one tag's content ("mm:ss", "mm:ss.x" to "mm:ss.xxx"); nothing for anything else.
std::optional<double> timestamp(std::string_view content);
/// The text without the word tags of enhanced LRC ("<mm:ss.xx>").
std::string stripWordTags(std::string_view text);

}  // namespace LRC

namespace LyricsTimeline {

/// The line current at `time`: the last one at or before it; nothing before the first or for a time that is no
/// finite number. `lines` sorted by time, as `LRC::parse` gives them.
std::optional<std::size_t> index(const std::vector<LyricLine>& lines, double time);

}  // namespace LyricsTimeline

}  // namespace skerrow
