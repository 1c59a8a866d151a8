/*
 * Checks how long a paused track stays on show. One function carries the moment the pause began
 * from call to call, and the other compares that moment with the current time and a grace period.
 */
#include "SkerrowKit/Island/LiveActivity.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {
std::optional<NowPlaying> track(bool playing)
{
    NowPlaying np;
    np.title = "Faixa";
    np.isPlaying = playing;
    return np;
}
}  // namespace

TEST(LiveActivity, pausedSinceKeepsTheFirstMomentOfThePause)
{
    const Date t{1000};
    auto since = LiveActivity::pausedSince(std::nullopt, track(false), t);
    EXPECT_EQ(since, t);
    // The earlier result is fed back in; four seconds later it must still be t, or the grace would
    // restart at each update.
    since = LiveActivity::pausedSince(since, track(false), t + 4);
    EXPECT_EQ(since, t);
    EXPECT_EQ(LiveActivity::pausedSince(since, track(true), t + 5), std::nullopt);
    EXPECT_EQ(LiveActivity::pausedSince(since, std::nullopt, t + 5), std::nullopt);
}

TEST(LiveActivity, aPausedTrackStaysVisibleForTheGrace)
{
    const Date t{1000};
    // Without a track nothing shows, even with a pause moment at hand.
    EXPECT_FALSE(LiveActivity::isVisible(std::nullopt, t, t, LiveActivity::pauseGrace));
    EXPECT_TRUE(LiveActivity::isVisible(track(true), std::nullopt, t, LiveActivity::pauseGrace));
    EXPECT_FALSE(LiveActivity::isVisible(track(false), std::nullopt, t, LiveActivity::pauseGrace));
    // The limit itself is excluded: 9.9 seconds after the pause the track is visible, at 10 it is
    // gone.
    EXPECT_TRUE(LiveActivity::isVisible(track(false), t, t + 9.9, LiveActivity::pauseGrace));
    EXPECT_FALSE(LiveActivity::isVisible(track(false), t, t + 10, LiveActivity::pauseGrace));
}
