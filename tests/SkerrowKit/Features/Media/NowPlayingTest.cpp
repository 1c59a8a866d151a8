/*
 * Covers the track value and the enums around it: raw names, the repeat cycle, the track's
 * identity, its progress and its time texts. Positions and durations come from players and may be
 * negative, NaN or infinite, so the arithmetic is tested for a bounded result on each. The
 * helper's defaults give a playing track, and each test changes just what it is about.
 */
#include "SkerrowKit/Features/Media/NowPlaying.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace skerrow;

namespace {
NowPlaying track(double position = 30, double duration = 245.7)
{
    NowPlaying np;
    np.source = MediaSource::spotify;
    np.title = "Título";
    np.artist = "Artista";
    np.album = "Disco";
    np.position = position;
    np.duration = duration;
    np.isPlaying = true;
    return np;
}
}  // namespace

TEST(MediaSource, namesAndRawValues)
{
    for (const auto source : MediaSources::allCases)
        EXPECT_EQ(MediaSources::fromRawValue(MediaSources::rawValue(source)), source);
    // Raw names are case-sensitive, unlike the state word in a player's answer.
    EXPECT_EQ(MediaSources::fromRawValue("Spotify"), std::nullopt);
    EXPECT_EQ(MediaSources::bundleID(MediaSource::music), "com.apple.Music");
    EXPECT_EQ(MediaSources::displayName(MediaSource::music), "Player de música");
    EXPECT_EQ(MediaSources::shortName(MediaSource::vlc), "VLC");
}

TEST(RepeatMode, nextFollowsThePlayersCycle)
{
    using R = RepeatMode;
    EXPECT_EQ(RepeatModes::next(R::off, MediaSource::spotify), R::all);
    // Spotify goes straight from all back to off, while Music passes through one.
    EXPECT_EQ(RepeatModes::next(R::all, MediaSource::spotify), R::off);
    EXPECT_EQ(RepeatModes::next(R::all, MediaSource::music), R::one);
    // Holds for Spotify too, so a mode outside its own cycle still leads back to off.
    for (const auto source : MediaSources::allCases) EXPECT_EQ(RepeatModes::next(R::one, source), R::off);
    EXPECT_EQ(RepeatModes::fromRawValue("all"), R::all);
    EXPECT_EQ(RepeatModes::fromRawValue("ALL"), std::nullopt);
}

TEST(NowPlaying, trackKeyIgnoresPositionAndState)
{
    const NowPlaying a = track(30);
    NowPlaying b = track(90);
    b.isPlaying = false;
    b.volume = 40;
    EXPECT_EQ(a.trackKey(), b.trackKey());
    // The key is the source, title, artist and album joined by the unit separator. The literal is
    // broken before A and D because a \x escape would take them as hex digits.
    EXPECT_EQ(a.trackKey(), std::string("spotify\x1fTítulo\x1f"
                                        "Artista\x1f"
                                        "Disco"));
    b.album = "Outro";
    EXPECT_NE(a.trackKey(), b.trackKey());
    // Equality does look at the position, so it can't stand in for the key when asking whether the
    // track changed.
    EXPECT_NE(a, track(31));
}

TEST(NowPlaying, progressStaysWithinZeroAndOne)
{
    EXPECT_DOUBLE_EQ(track(50, 200).progress(), 0.25);
    // A zero duration gives 0 instead of a division by zero.
    EXPECT_EQ(track(50, 0).progress(), 0);
    EXPECT_EQ(track(500, 200).progress(), 1);
    EXPECT_EQ(track(-5, 200).progress(), 0);
    EXPECT_EQ(track(NAN, 200).progress(), 0);
}

TEST(NowPlaying, timeTexts)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut, not rounded, so 59.9 stays "0:59". Infinity is capped at 9e15 seconds,
    // which divided by 3600 gives the 2500000000000 hours expected here.
    const Case cases[] = {
        {0, "0:00"},     {59.9, "0:59"},    {61, "1:01"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"},
        {-4, "0:00"},    {NAN, "0:00"},     {std::numeric_limits<double>::infinity(), "2500000000000:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(NowPlaying::formatTime(c.seconds), c.text);
    }

    // 245.7 less 30 is 215.7, cut to 215 seconds, or 3:35.
    EXPECT_EQ(NowPlaying::formatRemaining(30, 245.7), "-3:35");
    EXPECT_EQ(NowPlaying::formatRemaining(300, 245.7), "-0:00");
    // The position is raised to 0 before subtracting; otherwise this would show 64 seconds as
    // "-1:04".
    EXPECT_EQ(NowPlaying::formatRemaining(-3, 61), "-1:01");
    EXPECT_EQ(NowPlaying::formatRemaining(10, 0), "-0:00");
    EXPECT_EQ(NowPlaying::formatRemaining(NAN, 100), "-0:00");
    // An infinite length shows nothing left here, although formatTime would give it a capped text.
    EXPECT_EQ(NowPlaying::formatRemaining(10, std::numeric_limits<double>::infinity()), "-0:00");
}
