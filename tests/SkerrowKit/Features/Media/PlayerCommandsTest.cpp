/*
 * Covers the path of a user's action to a player: scrub arithmetic gives a position or volume, a
 * command carries it, and a script text is built for the chosen player. Beside that, `applying`
 * works out the track as it should look after a command, and the toggles derive the next command
 * from the track's present state. All of it is plain calculation, so no player has to run.
 */
#include "SkerrowKit/Features/Media/PlayerCommands.h"
#include "SkerrowKit/Features/Media/MediaScrub.h"
#include "SkerrowKit/Features/Media/NowPlaying.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;
namespace C = MediaCommands;

TEST(PlayerCommands, scriptsPerPlayer)
{
    // An empty script means that the player has no such control, so callers have to expect it.
    struct Case {
        MediaCommand command;
        MediaSource source;
        const char* script;
    };
    // Seconds lose their fraction, so 12.9 becomes 12. A negative or NaN position becomes 0, and a
    // huge one is capped at 9e15 and written out in full digits. Volume is clamped to 0 to 100,
    // then scaled to 256 for VLC: 33 times 2.56 is 84.48, sent as 84. Spotify's repeat is on or
    // off, so repeat-one turns it on. The loved script tries one property name and falls back to
    // the other on an error.
    const Case cases[] = {
        {C::Seek{12.9}, MediaSource::music, "tell application \"Music\" to set player position to 12"},
        {C::Seek{-3}, MediaSource::spotify, "tell application \"Spotify\" to set player position to 0"},
        {C::Seek{NAN}, MediaSource::vlc, "tell application \"VLC\" to set current time to 0"},
        {C::Seek{1e300}, MediaSource::vlc, "tell application \"VLC\" to set current time to 9000000000000000"},
        {C::Volume{150}, MediaSource::music, "tell application \"Music\" to set sound volume to 100"},
        {C::Volume{-5}, MediaSource::spotify, "tell application \"Spotify\" to set sound volume to 0"},
        {C::Volume{100}, MediaSource::vlc, "tell application \"VLC\" to set audio volume to 256"},
        {C::Volume{33}, MediaSource::vlc, "tell application \"VLC\" to set audio volume to 84"},
        {C::SetShuffle{true}, MediaSource::music, "tell application \"Music\" to set shuffle enabled to true"},
        {C::SetShuffle{false}, MediaSource::spotify, "tell application \"Spotify\" to set shuffling to false"},
        {C::SetShuffle{true}, MediaSource::vlc, ""},
        {C::SetRepeat{RepeatMode::one}, MediaSource::music, "tell application \"Music\" to set song repeat to one"},
        {C::SetRepeat{RepeatMode::one}, MediaSource::spotify, "tell application \"Spotify\" to set repeating to true"},
        {C::SetRepeat{RepeatMode::off}, MediaSource::spotify, "tell application \"Spotify\" to set repeating to false"},
        {C::SetRepeat{RepeatMode::all}, MediaSource::vlc, ""},
        {C::SetLoved{false}, MediaSource::spotify, ""},
        {C::SetLoved{true}, MediaSource::vlc, ""},
        {C::SetLoved{true}, MediaSource::music,
         "tell application \"Music\"\n  try\n    set favorited of current track to true\n  on error\n"
         "    set loved of current track to true\n  end try\nend tell"},
        {C::PlayPause{}, MediaSource::music, "tell application \"Music\" to playpause"},
        {C::PlayPause{}, MediaSource::vlc, "tell application \"VLC\" to play"},
        {C::Next{}, MediaSource::spotify, "tell application \"Spotify\" to next track"},
        {C::Next{}, MediaSource::vlc, "tell application \"VLC\" to next"},
        {C::Previous{}, MediaSource::music, "tell application \"Music\" to previous track"},
        {C::Previous{}, MediaSource::vlc, "tell application \"VLC\" to previous"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerCommands::script(c.command, c.source), c.script);
}

TEST(PlayerCommands, applyingAndToggleCommandsOnlyTouchReportedControls)
{
    NowPlaying spotify{MediaSource::spotify, "T", "A", "", 200, 10, true};
    // Shuffle and repeat are filled in and loved is left absent, which marks it as a control this
    // player doesn't report.
    spotify.shuffle = false;
    spotify.repeatMode = RepeatMode::all;
    EXPECT_EQ(PlayerCommands::applying(spotify, C::SetShuffle{true}).shuffle, true);
    EXPECT_EQ(PlayerCommands::applying(spotify, C::SetRepeat{RepeatMode::off}).repeatMode, RepeatMode::off);
    // An absent control stays absent: a command must not make the interface show one that the
    // player lacks.
    EXPECT_EQ(PlayerCommands::applying(spotify, C::SetLoved{true}).loved, std::nullopt);
    // Seek and volume leave the track as it was; `applying` handles the switches alone.
    EXPECT_EQ(PlayerCommands::applying(spotify, C::Seek{30}), spotify);
    EXPECT_EQ(PlayerCommands::applying(spotify, C::Volume{3}), spotify);
    // Still toggles to true, because `applying` returned a changed copy and left this track with
    // shuffle off.
    EXPECT_EQ(PlayerCommands::shuffleToggle(spotify), MediaCommand(C::SetShuffle{true}));
    EXPECT_EQ(PlayerCommands::repeatCycle(spotify), MediaCommand(C::SetRepeat{RepeatMode::off}));
    EXPECT_EQ(PlayerCommands::lovedToggle(spotify), std::nullopt);

    NowPlaying music = spotify;
    music.source = MediaSource::music;
    music.loved = true;
    // The same repeat mode led to off for Spotify above; the next step depends on the source.
    EXPECT_EQ(PlayerCommands::repeatCycle(music), MediaCommand(C::SetRepeat{RepeatMode::one}));
    EXPECT_EQ(PlayerCommands::lovedToggle(music), MediaCommand(C::SetLoved{false}));

    const NowPlaying vlc{MediaSource::vlc, "T", "", "", 200, 10, true};
    EXPECT_EQ(PlayerCommands::applying(vlc, C::SetShuffle{true}).shuffle, std::nullopt);
    // With no repeat mode reported there is nothing to step from, so no command results.
    EXPECT_EQ(PlayerCommands::repeatCycle(vlc), std::nullopt);
}

TEST(MediaScrub, arithmetic)
{
    EXPECT_EQ(MediaScrub::fraction(50, 200), 0.25);
    EXPECT_EQ(MediaScrub::fraction(-5, 200), 0);
    EXPECT_EQ(MediaScrub::fraction(500, 200), 1);
    EXPECT_EQ(MediaScrub::fraction(NAN, 200), 0);
    // A zero width can't be divided by, so the result is 0.
    EXPECT_EQ(MediaScrub::fraction(5, 0), 0);

    // The target stops one second before the end, so a full drag on 200 seconds gives 199. For a
    // track of half a second that limit would be negative, so it becomes 0.
    EXPECT_EQ(MediaScrub::position(1, 200), 199);
    EXPECT_EQ(MediaScrub::position(0.5, 240), 120);
    EXPECT_EQ(MediaScrub::position(0.5, 0.5), 0);
    // Without a finite, positive length there is no position to seek to, which differs from
    // seeking to 0.
    EXPECT_EQ(MediaScrub::position(0.5, 0), std::nullopt);
    EXPECT_EQ(MediaScrub::position(0.5, std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(MediaScrub::position(NAN, 200), std::nullopt);
    EXPECT_EQ(MediaScrub::position(3, 200), 199);

    // Keeps a knob 14 wide inside the track: its centre stays half a width, 7, from either end, so
    // 0 maps to 7 and 1 to 93.
    EXPECT_EQ(MediaScrub::edge(0, 100, 14), 7);
    EXPECT_EQ(MediaScrub::edge(1, 100, 14), 93);
    EXPECT_EQ(MediaScrub::edge(0.5, 100, 14), 50);
    // The track is narrower than the knob, so the two limits would cross; the centre goes to the
    // middle for each fraction.
    for (const double f : {0.0, 0.5, 1.0}) EXPECT_EQ(MediaScrub::edge(f, 10, 14), 5);
    EXPECT_EQ(MediaScrub::edge(NAN, 100, 14), 0);
    EXPECT_EQ(MediaScrub::edge(0.5, 0, 14), 0);

    EXPECT_EQ(MediaScrub::clampVolume(-1), 0);
    EXPECT_EQ(MediaScrub::clampVolume(101), 100);
    EXPECT_EQ(MediaScrub::clampVolume(40), 40);
}
