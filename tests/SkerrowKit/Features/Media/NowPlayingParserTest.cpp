/*
 * Reads the players' answers, which are fields joined by the unit separator: state, title, artist,
 * album, duration, position, artwork, volume, shuffle, repeat and loved. The first six are
 * required and the rest may be missing. A bad duration falls back to 0, while a bad optional field
 * stays absent, so the caller can tell "not reported" from a real value.
 */
#include "SkerrowKit/Features/Media/NowPlayingParser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using namespace skerrow;

namespace {

// Puts a separator between fields but not after the last, so the number of fields the parser sees
// equals the size of the list.
std::string answer(const std::vector<std::string>& fields)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "\x1f" : "") + fields[i];
    return text;
}

}  // namespace

TEST(NowPlayingParser, readsEachPlayersAnswer)
{
    // Covers a decimal comma, spaces around a number, and rounding, where 37.5 becomes 38.
    const auto music = NowPlayingParser::parse(
        answer({"playing", "Águas de Março", "Elis", "", "245,5", " 30 ", "", "37.5", "true", "all", "false"}),
        MediaSource::music);
    ASSERT_TRUE(music);
    EXPECT_EQ(*music, (NowPlaying{MediaSource::music, "Águas de Março", "Elis", "", 245.5, 30, true, std::nullopt, 38,
                                  true, RepeatMode::all, false}));

    // The state is matched in any case, "1e1" reads as 10, and Spotify's repeat flag "true"
    // becomes the all mode. Its answer ends before the loved field.
    const auto spotify = NowPlayingParser::parse(
        answer({"Paused", "Song", "A", "B", "200", "1e1", "https://i.example/c.png", "50", "false", "true"}),
        MediaSource::spotify);
    ASSERT_TRUE(spotify);
    EXPECT_FALSE(spotify->isPlaying);
    EXPECT_EQ(spotify->position, 10);
    EXPECT_EQ(spotify->artworkURL, "https://i.example/c.png");
    EXPECT_EQ(spotify->repeatMode, RepeatMode::all);
    EXPECT_EQ(spotify->loved, std::nullopt);

    const auto vlc = NowPlayingParser::parse(answer({"playing", "clip.ogg", "", "", "x", "", "", "128"}),
                                             MediaSource::vlc);
    ASSERT_TRUE(vlc);
    EXPECT_EQ(vlc->duration, 0) << "an unreadable number reads as 0";
    // The 128 is held to the top of the 0 to 100 range.
    EXPECT_EQ(vlc->volume, 100);
    EXPECT_EQ(vlc->shuffle, std::nullopt);
    EXPECT_EQ(vlc->repeatMode, std::nullopt);
}

TEST(NowPlayingParser, rejectsWhatIsNoTrack)
{
    // In order: a bare state, one field too few, a stopped player with all its fields, an empty
    // title, and an empty text.
    for (const std::string text :
         {std::string("stopped"), answer({"playing", "T", "A", "B", "1"}), answer({"stopped", "T", "A", "B", "1", "2"}),
          answer({"playing", "", "A", "B", "1", "2"}), std::string()}) {
        EXPECT_EQ(NowPlayingParser::parse(text, MediaSource::spotify), std::nullopt) << text;
    }
    // Six fields are enough, and a title of one space is not empty, so this still counts as a
    // track.
    EXPECT_TRUE(NowPlayingParser::parse(answer({"PLAYING", " ", "", "", "", ""}), MediaSource::music));
}

TEST(NowPlayingParser, optionalFieldsStayAbsentWhenUnreadable)
{
    const auto track = NowPlayingParser::parse(
        answer({"playing", "T", "", "", "1", "2", "file:///tmp/c.png", "NaN", "yes", "", "maybe"}), MediaSource::music);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->artworkURL, std::nullopt) << "only web addresses";
    EXPECT_EQ(track->volume, std::nullopt);
    EXPECT_EQ(track->shuffle, std::nullopt);
    EXPECT_EQ(track->repeatMode, std::nullopt);
    EXPECT_EQ(track->loved, std::nullopt);
    // A readable number out of range is clamped, unlike the unreadable one above, which is
    // dropped.
    EXPECT_EQ(NowPlayingParser::parse(answer({"playing", "T", "", "", "1", "2", "", "-20"}), MediaSource::vlc)->volume,
              0);
    EXPECT_EQ(NowPlayingParser::parse(answer({"playing", "T", "", "", "1", "2"}), MediaSource::vlc)->volume,
              std::nullopt);
}

TEST(NowPlayingParser, numbersIgnoreTheProcessLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the pointer
    // refers to.
    const std::string saved = before ? before : "C";
    // Where the machine has it, a comma locale must not change how "245.5" reads.
    std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");
    EXPECT_EQ(NowPlayingParser::number("245.5"), 245.5);
    EXPECT_EQ(NowPlayingParser::number("245,5"), 245.5);
    EXPECT_EQ(NowPlayingParser::number("+3"), 3);
    // Text after the number rejects the whole field instead of reading as 3.
    EXPECT_EQ(NowPlayingParser::number("3 s"), std::nullopt);
    EXPECT_EQ(NowPlayingParser::number(""), std::nullopt);
    // The locale belongs to the whole process, so it is put back for later tests. The checks above
    // use EXPECT, which does not return early, so this line is still reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}
