/*
 * Checks how script error numbers become read outcomes, and how a tracker turns a series of
 * outcomes into a notice for the user. The tracker keeps its state per player and carries it from
 * one record call to the next, so the order of calls within a test matters. A good read or a
 * player that isn't running wipes that player's failures.
 */
#include "SkerrowKit/Features/Media/MediaProblem.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(MediaProblem, classifiesErrorNumbers)
{
    // Success is the absence of a number. Zero, tested further down, is still a number and so
    // counts as a failure.
    EXPECT_EQ(MediaReadOutcome::classify(std::nullopt), MediaReadOutcome::ok());
    EXPECT_EQ(MediaReadOutcome::classify(-1743), MediaReadOutcome::failed(MediaScriptFailure::automationDenied()));
    EXPECT_EQ(MediaReadOutcome::classify(-1712), MediaReadOutcome::failed(MediaScriptFailure::timeout()));
    // These codes mean there is no player to read, which is an outcome of its own and not a
    // failure.
    for (const int code : {-600, -609, -1700, -1719, -1728}) {
        EXPECT_EQ(MediaReadOutcome::classify(code), MediaReadOutcome::notRunning());
    }
    // A code without a case of its own keeps its number, so it can still be told apart in the
    // text.
    EXPECT_EQ(MediaReadOutcome::classify(-2700), MediaReadOutcome::failed(MediaScriptFailure::other(-2700)));
    EXPECT_EQ(MediaReadOutcome::classify(0), MediaReadOutcome::failed(MediaScriptFailure::other(0)));
    EXPECT_EQ(MediaScriptFailure::other(-1).text(), "other(-1)");
    EXPECT_EQ(MediaScriptFailure::timeout().text(), "timeout");
}

TEST(MediaProblem, trackerShowsANoticeAfterTwoFailuresInARow)
{
    const auto other = MediaReadOutcome::failed(MediaScriptFailure::other(-1));
    MediaProblemTracker tracker;
    tracker.record(other, MediaSource::spotify, true);
    EXPECT_EQ(tracker.notice(), std::nullopt);
    tracker.record(MediaReadOutcome::ok(), MediaSource::spotify, true);
    // The count goes 1, 0, 1 up to here, so three records with two failures among them still show
    // nothing.
    tracker.record(other, MediaSource::spotify, true);
    EXPECT_EQ(tracker.notice(), std::nullopt) << "a good read clears the strike";
    tracker.record(other, MediaSource::spotify, true);
    // ASSERT stops the test here when there is no notice, because the next lines dereference it.
    ASSERT_TRUE(tracker.notice());
    EXPECT_EQ(tracker.notice()->title(), "Não foi possível ler o Spotify");
    EXPECT_EQ(tracker.notice()->message(), "O player respondeu algo inesperado.");
    EXPECT_EQ(tracker.notice()->actionTitle(), "Tentar de novo");
    EXPECT_EQ(tracker.notice()->action(), MediaProblemAction::retry);

    tracker.record(MediaReadOutcome::notRunning(), MediaSource::spotify, true);
    EXPECT_EQ(tracker.notice(), std::nullopt) << "a player found not running loses its notice";
}

TEST(MediaProblem, timeoutsDeniedAndOrder)
{
    const auto timeout = MediaReadOutcome::failed(MediaScriptFailure::timeout());
    MediaProblemTracker tracker;
    // Comparing with a fresh tracker also rules out a hidden count that would make a later
    // time-out show too early.
    for (int i = 0; i < 3; ++i) tracker.record(timeout, MediaSource::vlc, false);
    EXPECT_EQ(tracker, MediaProblemTracker{}) << "an undecided permission makes a time-out count for nothing";
    tracker.record(timeout, MediaSource::vlc, true);
    tracker.record(timeout, MediaSource::vlc, true);
    ASSERT_TRUE(tracker.notice());
    EXPECT_EQ(tracker.notice()->title(), "VLC não responde");

    // A refused permission shows at once, without the second failure that the other kinds need.
    tracker.record(MediaReadOutcome::failed(MediaScriptFailure::automationDenied()), MediaSource::music, true);
    EXPECT_EQ(tracker.notice()->source, MediaSource::music) << "the first player in order";
    EXPECT_EQ(tracker.notice()->title(), "Sem acesso ao Music");
    EXPECT_EQ(tracker.notice()->actionTitle(), "Abrir Ajustes");
    EXPECT_EQ(tracker.denied(), std::set<MediaSource>{MediaSource::music});
    tracker.record(MediaReadOutcome::ok(), MediaSource::music, true);
    // VLC's notice was kept all along while Music's stood ahead of it, so it returns without a new
    // failure.
    EXPECT_EQ(tracker.notice()->source, MediaSource::vlc);

    tracker.reset();
    EXPECT_EQ(tracker.notice(), std::nullopt);
    EXPECT_TRUE(tracker.denied().empty());
}
