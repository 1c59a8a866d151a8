/*
 * Checks the pure functions behind the music card: layout from its size, texts and symbols from
 * the track's state, and volume from a drag.
 */
#include "SkerrowKit/Features/Media/MusicCard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace skerrow;

TEST(MusicCard, faceAndQueueFromTheCardsSize)
{
    using F = MusicCard::Face;
    // A small first number gives the tiny face however large the second is. The full face needs
    // less of the first than the compact case has, but more of the second.
    EXPECT_EQ(MusicCard::face(150, 400), F::tiny);
    EXPECT_EQ(MusicCard::face(200, 120), F::compact);
    EXPECT_EQ(MusicCard::face(160, 130), F::full);
    // The three refusals below each depart from this case in one respect: the size, the last flag
    // or the first flag.
    EXPECT_TRUE(MusicCard::queueShown(true, 400, 200, false));
    EXPECT_FALSE(MusicCard::queueShown(true, 200, 120, false));
    EXPECT_FALSE(MusicCard::queueShown(true, 400, 200, true));
    EXPECT_FALSE(MusicCard::queueShown(false, 400, 200, false));
}

TEST(MusicCard, textsAndSymbols)
{
    NowPlaying track{MediaSource::spotify, "T", "Elis", ""};
    // With no album the separator dot is dropped too.
    EXPECT_EQ(MusicCard::subtitle(track), "Elis");
    track.album = "Elis & Tom";
    EXPECT_EQ(MusicCard::subtitle(track), "Elis · Elis & Tom");
    EXPECT_EQ(MusicCard::repeatSymbol(RepeatMode::one), "repeat.1");
    EXPECT_EQ(MusicCard::repeatSymbol(RepeatMode::all), "repeat");
    EXPECT_EQ(MusicCard::repeatLabel(RepeatMode::one), "Repetir uma");
    EXPECT_EQ(MusicCard::repeatLabel(RepeatMode::all), "Repetir todas");
    EXPECT_EQ(MusicCard::repeatLabel(RepeatMode::off), "Repetir");
    EXPECT_EQ(MusicCard::volumeSymbol(0), "speaker.slash.fill");
    EXPECT_EQ(MusicCard::volumeSymbol(49), "speaker.wave.1.fill");
    EXPECT_EQ(MusicCard::volumeSymbol(50), "speaker.wave.2.fill");
    EXPECT_EQ(MusicCard::dragVolume(0, 56), 0);
    // Volume is the drag's share of the length: 28 of 56 is 50. Past the end it stops at 100, and
    // NaN or a zero length gives 0 instead of a bad division.
    EXPECT_EQ(MusicCard::dragVolume(28, 56), 50);
    EXPECT_EQ(MusicCard::dragVolume(56, 56), 100);
    EXPECT_EQ(MusicCard::dragVolume(90, 56), 100);
    EXPECT_EQ(MusicCard::dragVolume(NAN, 56), 0);
    EXPECT_EQ(MusicCard::dragVolume(10, 0), 0);
}
