/*
 * Writes MPRIS properties as the separator-joined text that the read scripts produce. `line`
 * reduces the state to three words, cleans each text and lays the fields out in the slots of the
 * given player; an unknown value becomes an empty field, so that later ones keep their place.
 * `upNext` does the same for a track list, with its own separators between records and groups.
 */
#include "SkerrowKit/Features/Media/MprisAnswer.h"

#include "SkerrowKit/Support/DisplayLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace skerrow::MprisAnswer {
namespace {

std::string clean(std::string_view text) { return DisplayLine::clean(text, fieldLimit); }

// `to_chars` ignores the locale, so the decimal mark is a point, and writes the shortest text that
// reads back as the same value: 215500000 microseconds become "215.5".
std::string decimal(double value)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc() ? std::string(buffer.data(), end) : "";
}

std::string seconds(std::optional<std::int64_t> micros) { return micros ? decimal(double(*micros) / 1e6) : ""; }

/// The file name of a played address, for a player that gives no title.
std::string fileName(std::string_view url)
{
    // The cut comes before the decoding, so an encoded slash (%2F) stays part of the name.
    const std::size_t slash = url.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    std::string decoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned value = 0;
        // Both characters after the percent sign must be hexadecimal digits, which the end pointer
        // proves; otherwise the sign is copied as it is. "My%20Song" becomes "My Song", while
        // "50%" stays unchanged.
        if (name[i] == '%' && i + 2 < name.size() &&
            std::from_chars(name.data() + i + 1, name.data() + i + 3, value, 16).ptr == name.data() + i + 3) {
            decoded.push_back(char(value));
            i += 2;
        } else {
            decoded.push_back(name[i]);
        }
    }
    return decoded;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += ", ";
        text += part;
        // Bounds the work on a long list of artists; the caller still cuts the text to
        // `fieldLimit`.
        if (text.size() > fieldLimit * 4) break;
    }
    return text;
}

std::string loop(const std::optional<std::string>& status, MediaSource source)
{
    if (!status) return "";
    // Spotify's slot holds a boolean, so "Track" and "Playlist" both become "true", which the
    // parser reads as `RepeatMode::all`.
    if (source == MediaSource::spotify) return *status == "None" ? "false" : "true";
    if (*status == "None") return "off";
    if (*status == "Track") return "one";
    if (*status == "Playlist") return "all";
    return "";
}

std::string flag(std::optional<bool> value) { return value ? (*value ? "true" : "false") : ""; }

std::string volume(std::optional<double> level)
{
    // Checked first because a NaN would pass through the clamp. A level of 1.3 gives "100".
    if (!level || !std::isfinite(*level)) return "";
    return decimal(std::round(std::clamp(*level, 0.0, 1.0) * 100));
}

}  // namespace

std::string line(const MprisTrack& track, MediaSource source)
{
    std::string state;
    if (track.status == "Playing") state = "playing";
    else if (track.status == "Paused") state = "paused";
    else return "stopped";

    const std::string title = clean(track.title.empty() ? fileName(track.url) : track.title);
    std::vector<std::string> fields = {state,
                                       title,
                                       clean(joined(track.artists)),
                                       clean(track.album),
                                       seconds(track.lengthMicros),
                                       seconds(track.positionMicros)};
    // After the six common fields come artwork, volume, shuffle, repeat and loved. Music leaves
    // the first and last of these empty, Spotify ends at repeat and VLC at volume.
    switch (source) {
    case MediaSource::music:
        fields.insert(fields.end(),
                      {"", volume(track.volume), flag(track.shuffle), loop(track.loopStatus, source), ""});
        break;
    case MediaSource::spotify:
        fields.insert(fields.end(),
                      {clean(track.artUrl), volume(track.volume), flag(track.shuffle), loop(track.loopStatus, source)});
        break;
    case MediaSource::vlc: fields.insert(fields.end(), {"", volume(track.volume)}); break;
    }
    std::string answer;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) answer += '\x1f';
        answer += fields[i];
    }
    return answer;
}

std::string upNext(std::int64_t currentIndex, std::int64_t total, const std::vector<UpNextEntry>& following,
                   const std::vector<UpNextEntry>& head)
{
    const auto records = [](const std::vector<UpNextEntry>& entries) {
        std::string text;
        for (const auto& entry : entries) {
            text += std::to_string(entry.index) + '\x1f' + clean(entry.title) + '\x1f' + clean(entry.artist) + '\x1e';
        }
        return text;
    };
    // Both group separators are written even for empty lists, so the head records stay in the
    // third group.
    return std::to_string(currentIndex) + '\x1f' + std::to_string(total) + '\x1d' + records(following) + '\x1d' +
           records(head);
}

}  // namespace skerrow::MprisAnswer
