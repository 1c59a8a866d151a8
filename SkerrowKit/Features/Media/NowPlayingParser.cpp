/*
 * Reads a player's separated answer into a `NowPlaying`. `parse` splits the text, requires the six
 * common fields, a playing or paused state and a title, then takes each further field only if the
 * answer is long enough. A control that is absent or unreadable stays empty, which callers see as
 * the player not having it.
 */
#include "SkerrowKit/Features/Media/NowPlayingParser.h"

#include "SkerrowKit/Support/TextUnits.h"
#include "SkerrowKit/Support/URLComponents.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace skerrow::NowPlayingParser {
namespace {

// Empty fields are kept, so n separators give n + 1 parts and positions stay meaningful. The views
// point into `answer`, which must outlive them.
std::vector<std::string_view> fields(std::string_view answer, char by)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = answer.find(by, start);
        parts.push_back(answer.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<RepeatMode> repeatMode(std::string_view text)
{
    // Players differ in their answer: some give a plain boolean, others a mode's name.
    const std::string word = TextUnits::lowercased(text);
    if (word == "true") return RepeatMode::all;
    if (word == "false") return RepeatMode::off;
    return RepeatModes::fromRawValue(word);
}

std::optional<std::string> webAddress(std::string_view text)
{
    const auto url = URLComponents::parse(text);
    if (text.empty() || !url || !url->scheme || !url->scheme->starts_with("http")) return std::nullopt;
    return std::string(text);
}

}  // namespace

std::optional<double> number(std::string_view text)
{
    std::string digits = TextUnits::trimmed(text);
    // Accepts a decimal comma, so "215,5" reads as 215.5. A grouped "1,234.5" becomes "1.234.5"
    // and fails the whole-text check below.
    std::replace(digits.begin(), digits.end(), ',', '.');
    // from_chars takes no leading plus, which the C conversion accepts.
    std::string_view rest = digits;
    // The plus stays in front of a minus, so "+-5" is refused rather than read as -5.
    if (rest.starts_with('+') && !rest.starts_with("+-")) rest.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (rest.empty() || error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return value;
}

std::optional<bool> boolean(std::string_view text)
{
    const std::string word = TextUnits::lowercased(TextUnits::trimmed(text));
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

std::optional<NowPlaying> parse(std::string_view answer, MediaSource source)
{
    const auto parts = fields(answer, separator);
    // "stopped" arrives as a single field and ends here with no track.
    if (parts.size() < 6) return std::nullopt;
    const std::string state = TextUnits::lowercased(parts[0]);
    if ((state != "playing" && state != "paused") || parts[1].empty()) return std::nullopt;

    NowPlaying track;
    track.source = source;
    track.title = parts[1];
    track.artist = parts[2];
    track.album = parts[3];
    // An unreadable time becomes 0, the value for unknown, and does not reject the track.
    track.duration = number(parts[4]).value_or(0);
    track.position = number(parts[5]).value_or(0);
    track.isPlaying = state == "playing";
    if (parts.size() >= 7) track.artworkURL = webAddress(parts[6]);
    if (parts.size() >= 8) {
        // `number` also accepts "nan" and "inf". NaN would survive the clamp and make the integer
        // cast undefined, so neither sets a volume.
        if (const auto volume = number(parts[7]); volume && std::isfinite(*volume)) {
            track.volume = static_cast<std::int64_t>(std::clamp(std::round(*volume), 0.0, 100.0));
        }
    }
    if (parts.size() >= 9) track.shuffle = boolean(parts[8]);
    if (parts.size() >= 10) track.repeatMode = repeatMode(parts[9]);
    if (parts.size() >= 11) track.loved = boolean(parts[10]);
    return track;
}

}  // namespace skerrow::NowPlayingParser
