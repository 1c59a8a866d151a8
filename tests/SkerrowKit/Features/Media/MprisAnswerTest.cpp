/*
 * Turns MPRIS properties into the separated text line that the now-playing parser reads, and
 * mostly checks it by parsing the line back. Both sides must agree on field order and on what each
 * player reports, so a change to one needs the other. Text from the player is cleaned before it is
 * joined, because a separator inside a title would shift each field after it.
 */
#include "SkerrowKit/Features/Media/MprisAnswer.h"
#include "SkerrowKit/Features/Media/NowPlayingParser.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

MprisTrack playing()
{
    MprisTrack track;
    track.status = "Playing";
    track.title = "Teste";
    track.artists = {"Artista", "Outra"};
    track.album = "Disco";
    track.lengthMicros = 245500000;
    track.positionMicros = 30000000;
    track.artUrl = "https://i.example/c.png";
    track.volume = 0.375;
    track.shuffle = false;
    track.loopStatus = "Playlist";
    return track;
}

}  // namespace

TEST(MprisAnswer, writesEachPlayersLineForTheParser)
{
    // The literal is broken wherever a field begins with a hex digit, such as the A of "Artista",
    // because a \x escape would swallow it. Spotify's repeat is a plain flag, so "Playlist" is
    // written as true.
    EXPECT_EQ(MprisAnswer::line(playing(), MediaSource::spotify), "playing\x1fTeste\x1f"
                                                                  "Artista, Outra\x1f"
                                                                  "Disco\x1f"
                                                                  "245.5\x1f"
                                                                  "30\x1fhttps://i.example/c.png\x1f"
                                                                  "38\x1f"
                                                                  "false\x1ftrue");
    const auto music = NowPlayingParser::parse(MprisAnswer::line(playing(), MediaSource::music), MediaSource::music);
    ASSERT_TRUE(music);
    // For Music the same loop status reads back as a repeat mode, and the artwork address is left
    // out although the track has one.
    EXPECT_EQ(*music, (NowPlaying{MediaSource::music, "Teste", "Artista, Outra", "Disco", 245.5, 30, true, std::nullopt,
                                  38, false, RepeatMode::all, std::nullopt}));
    const auto vlc = NowPlayingParser::parse(MprisAnswer::line(playing(), MediaSource::vlc), MediaSource::vlc);
    ASSERT_TRUE(vlc);
    // The track sets both shuffle and loop status, yet neither is reported for VLC.
    EXPECT_EQ(vlc->shuffle, std::nullopt);
    EXPECT_EQ(vlc->repeatMode, std::nullopt);
    EXPECT_EQ(vlc->volume, 38);

    MprisTrack stopped = playing();
    stopped.status = "Stopped";
    EXPECT_EQ(MprisAnswer::line(stopped, MediaSource::spotify), "stopped");
    stopped.status = "";
    EXPECT_EQ(MprisAnswer::line(stopped, MediaSource::spotify), "stopped");
}

TEST(MprisAnswer, untrustedMetadataCannotShiftFieldsOrReorderText)
{
    MprisTrack track = playing();
    // The separators and the line break come back as spaces and the direction override is gone, so
    // the forged "playing" stays inside the title.
    track.title = "A\x1f"
                  "playing\x1f\u202Eevil\nline";
    track.artists = {std::string(5000, 'x')};
    track.album = "";
    track.lengthMicros = -5000000;
    // The largest value is about 9.22e12 seconds, which must survive the trip through text without
    // overflowing.
    track.positionMicros = INT64_MAX;
    track.volume = 7.5;
    track.loopStatus = "Sideways";
    track.shuffle.reset();
    const auto parsed = NowPlayingParser::parse(MprisAnswer::line(track, MediaSource::music), MediaSource::music);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->title, "A playing evil line");
    EXPECT_LE(parsed->artist.size(), MprisAnswer::fieldLimit * 3);
    // A negative length passes through the parser unchanged, so the remaining-time text has to
    // cope with it, as checked below.
    EXPECT_EQ(parsed->duration, -5);
    EXPECT_GT(parsed->position, 9e12);
    EXPECT_EQ(parsed->volume, 100);
    EXPECT_EQ(parsed->repeatMode, std::nullopt);
    EXPECT_EQ(parsed->shuffle, std::nullopt);
    EXPECT_EQ(NowPlaying::formatRemaining(parsed->position, parsed->duration), "-0:00");

    MprisTrack untitled = playing();
    untitled.title = "";
    // Without a title, the last part of the path is used with its percent escapes decoded.
    untitled.url = "file:///home/u/M%C3%BAsica/faixa%201.ogg";
    EXPECT_EQ(NowPlayingParser::parse(MprisAnswer::line(untitled, MediaSource::vlc), MediaSource::vlc)->title,
              "faixa 1.ogg");
}

TEST(MprisAnswer, upNextTextReadsBackThroughTheParser)
{
    // The control character in the first title comes back as a space, so it can't break the list
    // apart. The blank artist of the last entry is kept as blank.
    const std::string text = MprisAnswer::upNext(11, 12, {{12, "Doze\x1e", "B"}}, {{1, "Um", "A"}, {2, "Dois", ""}});
    const auto entries = UpNext::parse(text, false, RepeatMode::all);
    EXPECT_EQ(entries, (std::vector<UpNextEntry>{{12, "Doze ", "B"}, {1, "Um", "A"}, {2, "Dois", ""}}));
}
