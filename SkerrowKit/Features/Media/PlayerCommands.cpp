/*
 * Turns a media command into the AppleScript text for a given player, and predicts how the shown
 * track looks afterwards. `script` gets its wording from `body`, where an empty statement means
 * the player has no such command, so no script is built. The toggles read the state the track
 * reports and return the command that would change it, ready for both `script` and `applying`.
 * Nothing here runs a script or keeps state.
 */
#include "SkerrowKit/Features/Media/PlayerCommands.h"

#include "SkerrowKit/Features/Media/MediaScrub.h"

#include <cmath>

namespace skerrow::PlayerCommands {

using namespace MediaCommands;
namespace {

// Beyond any track and still exact in an int64.
constexpr double longestSeek = 9.0e15;

std::string word(bool value) { return value ? "true" : "false"; }

std::string body(const MediaCommand& command, MediaSource source)
{
    const bool vlc = source == MediaSource::vlc;
    const bool music = source == MediaSource::music;
    return std::visit(
        [&](const auto& c) -> std::string {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, Seek>) {
                return (vlc ? "set current time to " : "set player position to ") +
                       std::to_string(wholeSeconds(c.seconds));
            } else if constexpr (std::is_same_v<C, Volume>) {
                const int level = MediaScrub::clampVolume(c.level);
                // VLC's scale puts 256 at 100 percent, so a level of 50 is sent as 128; the
                // integer division drops the fraction, so 33 becomes 84.
                return vlc ? "set audio volume to " + std::to_string(level * 256 / 100)
                           : "set sound volume to " + std::to_string(level);
            } else if constexpr (std::is_same_v<C, SetShuffle>) {
                if (vlc) return "";
                return (music ? "set shuffle enabled to " : "set shuffling to ") + word(c.on);
            } else if constexpr (std::is_same_v<C, SetRepeat>) {
                if (vlc) return "";
                if (music) return "set song repeat to " + std::string(RepeatModes::rawValue(c.mode));
                // Repeat is a plain on or off here, so one and all both send true.
                return "set repeating to " + word(c.mode != RepeatMode::off);
            } else if constexpr (std::is_same_v<C, SetLoved>) {
                return "";
            } else if constexpr (std::is_same_v<C, PlayPause>) {
                return vlc ? "play" : "playpause";
            } else if constexpr (std::is_same_v<C, Next>) {
                return vlc ? "next" : "next track";
            } else {
                // Every alternative not named above ends here, so a new command type needs its own
                // branch or it would be sent as the previous track.
                return vlc ? "previous" : "previous track";
            }
        },
        command);
}

}  // namespace

std::int64_t wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || !(seconds > 0)) return 0;
    // The cap must come before the cast, because converting a double beyond the int64 range is
    // undefined; 93.7 gives 93.
    return static_cast<std::int64_t>(std::floor(std::min(seconds, longestSeek)));
}

std::string script(const MediaCommand& command, MediaSource source)
{
    if (const auto* loved = std::get_if<SetLoved>(&command)) {
        if (source != MediaSource::music) return "";
        const std::string value = word(loved->loved);
        // The script sets `favorited` first and falls back to `loved` if that raises an error, so
        // a Music app that knows only one of the two names still works.
        return "tell application \"Music\"\n  try\n    set favorited of current track to " + value +
               "\n  on error\n    set loved of current track to " + value + "\n  end try\nend tell";
    }
    const std::string statement = body(command, source);
    if (statement.empty()) return "";
    return "tell application \"" + std::string(MediaSources::shortName(source)) + "\" to " + statement;
}

NowPlaying applying(const NowPlaying& track, const MediaCommand& command)
{
    NowPlaying copy = track;
    // `copy.shuffle` tests whether the player reports the control, not whether it is on: a
    // reported false can change, an unreported one stays empty.
    if (const auto* shuffle = std::get_if<SetShuffle>(&command); shuffle && copy.shuffle) {
        copy.shuffle = shuffle->on;
    } else if (const auto* repeat = std::get_if<SetRepeat>(&command); repeat && copy.repeatMode) {
        copy.repeatMode = repeat->mode;
    } else if (const auto* loved = std::get_if<SetLoved>(&command); loved && copy.loved) {
        copy.loved = loved->loved;
    }
    return copy;
}

std::optional<MediaCommand> shuffleToggle(const NowPlaying& track)
{
    if (!track.shuffle) return std::nullopt;
    return SetShuffle{!*track.shuffle};
}

std::optional<MediaCommand> repeatCycle(const NowPlaying& track)
{
    if (!track.repeatMode) return std::nullopt;
    return SetRepeat{RepeatModes::next(*track.repeatMode, track.source)};
}

std::optional<MediaCommand> lovedToggle(const NowPlaying& track)
{
    if (!track.loved) return std::nullopt;
    return SetLoved{!*track.loved};
}

}  // namespace skerrow::PlayerCommands
