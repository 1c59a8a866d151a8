/*
 * Checks the watch on a screen region from image samples to alerts. Fingerprints are compared by
 * their mean difference, and WatchState turns a timed run of samples, capture failures and window
 * presence into at most one event per call. Its state carries over from call to call, so the order
 * and times of the samples are part of each case. The remaining tests cover presence flags,
 * generation stamps, the activity items and the capture size.
 */
#include "SkerrowKit/Features/RegionWatch/WatchState.h"
#include "SkerrowKit/Features/RegionWatch/ImageFingerprint.h"
#include "SkerrowKit/Features/RegionWatch/RegionWatch.h"
#include "SkerrowKit/Features/RegionWatch/WatchGeneration.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const Date t0{1700000000};

/// A fingerprint whose every byte is `grey`.
ImageFingerprint flat(std::uint8_t grey) { return {std::vector<std::uint8_t>(1024, grey)}; }

/// A fingerprint that differs from `flat(0)` by exactly `share` of full scale.
ImageFingerprint differingBy(double share)
{
    auto print = flat(0);
    // Rounds to whole pixels, so the share is met to the nearest 1/1024: 0.0205 gives 21 white
    // pixels, or about 0.02051, just over the threshold of 0.02.
    const auto count = std::size_t(share * 1024 + 0.5);
    for (std::size_t i = 0; i < count; ++i) print.pixels[i] = 255;
    return print;
}

/// Fifty bytes, so that one white pixel is exactly the threshold: 255 / (50 × 255) = 0.02.
ImageFingerprint fifty(std::uint8_t grey) { return {std::vector<std::uint8_t>(50, grey)}; }
ImageFingerprint fiftyWithOneWhite()
{
    auto print = fifty(0);
    print.pixels[0] = 255;
    return print;
}

// One step of a watch: the image, its time in seconds from t0, and the event that ingesting it
// must return.
struct Sample {
    ImageFingerprint print;
    double at;
    std::optional<WatchEvent> event;
};

// Feeds one state in order without resetting it, so a test can call this again to continue the
// same watch.
void feed(WatchState& state, const std::vector<Sample>& samples)
{
    for (const auto& sample : samples) {
        EXPECT_EQ(state.ingest(sample.print, t0 + sample.at), sample.event) << "at " << sample.at;
    }
}

const auto changed = std::optional(WatchEvent::changed);
const auto gone = std::optional(WatchEvent::windowGone);
const std::optional<WatchEvent> none;

}  // namespace

TEST(ImageFingerprint, differenceIsTheMeanShareOfFullScale)
{
    struct Row {
        ImageFingerprint a, b;
        double difference;
    };
    // Grey 100 against 151 is 51 / 255 = 0.2. Fingerprints of unequal length count as fully
    // different, and so do two empty ones, so missing pixels never pass for an unchanged image.
    const Row rows[] = {
        {flat(0), flat(0), 0.0},
        {flat(0), flat(255), 1.0},
        {flat(255), flat(0), 1.0},
        {flat(100), flat(151), 0.2},
        {{}, {}, 1.0},
        {flat(0), {}, 1.0},
        {flat(0), {std::vector<std::uint8_t>(1023, 0)}, 1.0},
        {{{0, 0, 0, 0}}, {{255, 0, 0, 0}}, 0.25},
    };
    // The comparison must not depend on which image is the reference.
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(row.a.difference(row.b), row.difference);
        EXPECT_DOUBLE_EQ(row.b.difference(row.a), row.difference);
    }
}

TEST(WatchState, aChangeCountsOnlyWhenTwoSamplesInARowShowIt)
{
    struct Row {
        const char* name;
        std::vector<Sample> samples;
        std::optional<double> changedAt;
    };
    // A change needs two samples in a row that differ from the reference by more than the
    // threshold; a matching sample in between starts the count again. The two need not match each
    // other: 200 then 255 confirms at 4, and 255 becomes the new reference, so later samples of
    // 255 stay silent.
    const Row rows[] = {
        {"the first sample only sets the reference", {{flat(255), 0, none}}, std::nullopt},
        {"exactly the threshold is no difference",
         {{fifty(0), 0, none}, {fiftyWithOneWhite(), 2, none}, {fiftyWithOneWhite(), 4, none}},
         std::nullopt},
        {"just above the threshold",
         {{flat(0), 0, none}, {differingBy(0.0205), 2, none}, {differingBy(0.0205), 4, changed}},
         4},
        {"one differing sample and back",
         {{flat(0), 0, none}, {flat(255), 2, none}, {flat(0), 4, none}, {flat(255), 6, none}},
         std::nullopt},
        {"two in a row", {{flat(0), 0, none}, {flat(255), 2, none}, {flat(255), 4, changed}}, 4},
        {"the second moves the reference",
         {{flat(0), 0, none},
          {flat(200), 2, none},
          {flat(255), 4, changed},
          {flat(255), 6, none},
          {flat(255), 8, none}},
         4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WatchState state;
        feed(state, row.samples);
        EXPECT_EQ(state.changedAt(), row.changedAt ? std::optional(t0 + *row.changedAt) : std::nullopt);
    }
    // Confirms that the two helpers really sit on and just above the threshold, without which the
    // rows above would not test its edge.
    EXPECT_EQ(fiftyWithOneWhite().difference(fifty(0)), RegionWatch::threshold);
    EXPECT_GT(differingBy(0.0205).difference(flat(0)), RegionWatch::threshold);
}

TEST(WatchState, aChangeInsideTheCooldownIsToldAtItsEndUnlessTheRegionCameBack)
{
    {
        SCOPED_TRACE("told at the end of the cooldown");
        WatchState state;
        // The alert at 0 starts a cooldown of 10 seconds. The return to black is confirmed at 4
        // but held back, then told by the sample at 10, and the one at 12 does not tell it again.
        feed(state, {{flat(0), -4, none},
                     {flat(255), -2, none},
                     {flat(255), 0, changed},
                     {flat(0), 2, none},
                     {flat(0), 4, none},
                     {flat(0), 6, none},
                     {flat(0), 10, changed},
                     {flat(0), 12, none}});
        EXPECT_EQ(state.changedAt(), t0 + 4) << "the confirmation's time, not the alert's";
    }
    {
        SCOPED_TRACE("dropped when the region shows what was told");
        WatchState state;
        // White was told at 0. Black is confirmed at 4 and held, but white is confirmed again at
        // 8, so the region shows what the user was already told and nothing is left to tell at 10
        // or 20.
        feed(state, {{flat(0), -4, none},
                     {flat(255), -2, none},
                     {flat(255), 0, changed},
                     {flat(0), 2, none},
                     {flat(0), 4, none},
                     {flat(255), 6, none},
                     {flat(255), 8, none},
                     {flat(255), 10, none},
                     {flat(255), 20, none}});
    }
    {
        SCOPED_TRACE("a change exactly one cooldown after the alert is told at once");
        WatchState state;
        // The confirmation falls at 10, just as the cooldown ends, so it does not have to wait.
        feed(state, {{flat(0), -4, none},
                     {flat(255), -2, none},
                     {flat(255), 0, changed},
                     {flat(0), 8, none},
                     {flat(0), 10, changed}});
    }
}

// Three failures in a row are needed while the argument is true. The sample between them resets
// the count, so the third failure overall does not end the watch.
TEST(WatchState, failuresInARowEndTheWatch)
{
    WatchState state;
    EXPECT_EQ(state.ingestFailure(true), none);
    EXPECT_EQ(state.ingestFailure(true), none);
    EXPECT_EQ(state.ingest(flat(0), t0), none);  // a sample starts the count again
    EXPECT_EQ(state.ingestFailure(true), none);
    EXPECT_EQ(state.ingestFailure(true), none);
    EXPECT_EQ(state.ingestFailure(true), gone);
    EXPECT_EQ(state.status(), WatchState::Status::gone);
    EXPECT_FALSE(state.isActive());

    WatchState vanished;
    // With false, a single failure ends the watch at once.
    EXPECT_EQ(vanished.ingestFailure(false), gone);
}

TEST(WatchState, goneIsFinal)
{
    WatchState state;
    state.ingest(flat(0), t0);
    EXPECT_EQ(state.ingestPresence(WindowPresence::gone), gone);
    // Comparing against this copy shows that later calls change no part of the state, beyond
    // returning no event.
    const auto ended = state;
    EXPECT_EQ(state.ingestPresence(WindowPresence::gone), none);
    EXPECT_EQ(state.ingestPresence(WindowPresence::hidden), none);
    EXPECT_EQ(state.ingest(flat(255), t0 + 2), none);
    EXPECT_EQ(state.ingest(flat(255), t0 + 4), none);
    EXPECT_EQ(state.ingestFailure(false), none);
    EXPECT_EQ(state, ended);
}

TEST(WatchState, aHiddenWindowPausesTheWatchAndKeepsItsReference)
{
    WatchState state;
    // The sample at 2 leaves a candidate waiting for confirmation when the pause comes.
    feed(state, {{flat(0), 0, none}, {flat(255), 2, none}});
    state.ingestFailure(true);
    EXPECT_EQ(state.ingestPresence(WindowPresence::hidden), none);
    EXPECT_TRUE(state.isPaused());
    const auto paused = state;
    EXPECT_EQ(state.ingest(flat(255), t0 + 4), none);
    EXPECT_EQ(state, paused) << "samples while paused change nothing";

    // Back on screen: the candidate before the pause is forgotten, so one differing sample is not enough.
    EXPECT_EQ(state.ingestPresence(WindowPresence::onScreen), none);
    EXPECT_FALSE(state.isPaused());
    // The reference is still black, so white differs at 6 and is confirmed at 8.
    feed(state, {{flat(255), 6, none}, {flat(255), 8, changed}});

    // Two failures before the pause and one after do not add up.
    WatchState counted;
    counted.ingestFailure(true);
    counted.ingestFailure(true);
    counted.ingestPresence(WindowPresence::hidden);
    counted.ingestPresence(WindowPresence::onScreen);
    // Had the count survived the pause, this would be the third failure and would end the watch.
    EXPECT_EQ(counted.ingestFailure(true), none);

    WatchState onScreen;
    const auto fresh = onScreen;
    onScreen.ingestPresence(WindowPresence::onScreen);
    // Being on screen is the normal condition, so reporting it to a watch that is not paused
    // leaves it as new.
    EXPECT_EQ(onScreen, fresh);
}

// There is no value before the first change. Fractions are cut off, so 2.9 reads as 2, and a time
// before the change gives 0 instead of a negative number.
TEST(WatchState, secondsSinceChange)
{
    WatchState state;
    EXPECT_EQ(state.secondsSinceChange(t0), std::nullopt);
    feed(state, {{flat(0), -4, none}, {flat(255), -2, none}, {flat(255), 0, changed}});
    EXPECT_EQ(state.secondsSinceChange(t0 + 2.9), 2);
    EXPECT_EQ(state.secondsSinceChange(t0 + 3600), 3600);
    EXPECT_EQ(state.secondsSinceChange(t0 - 5), 0);
}

// The first flag decides alone when false: a window missing from the list is gone, whatever the
// second says.
TEST(WindowPresence, fromTheListsFlags)
{
    EXPECT_EQ(WindowPresences::from(false, true), WindowPresence::gone);
    EXPECT_EQ(WindowPresences::from(true, true), WindowPresence::onScreen);
    EXPECT_EQ(WindowPresences::from(true, false), WindowPresence::hidden);
}

// The count starts at 0 and advance returns the new stamp, which makes every earlier stamp checked
// here stale.
TEST(WatchGeneration, onlyTheLatestStampIsCurrent)
{
    WatchGeneration generation;
    EXPECT_TRUE(generation.isCurrent(0));
    EXPECT_EQ(generation.advance(), 1);
    EXPECT_EQ(generation.advance(), 2);
    EXPECT_FALSE(generation.isCurrent(1));
    EXPECT_TRUE(generation.isCurrent(2));
}

// Both items share one id and expire six seconds after the given time.
TEST(RegionWatch, activitiesOfAChangeAndOfTheWindowGone)
{
    const auto change = RegionWatch::activity("XClock", t0);
    EXPECT_EQ(change, ActivityItem("regionwatch", ActivityKind::watch, "Mudou", "XClock", "eye", ActivityTone::success,
                                   t0 + 6));
    const auto gone = RegionWatch::goneActivity("XClock", t0);
    EXPECT_EQ(gone, ActivityItem("regionwatch", ActivityKind::watch, "Vigia parou", "XClock", "eye.slash",
                                 ActivityTone::warning, t0 + 6));
}

// Doubling 960 by 300 would be 1920 across, so the width stops at 480 and the height follows in
// proportion: 300 × 480 / 960 = 150. Likewise 333 × 480 / 700 is 228.3, rounded to 228. A side
// never falls below one pixel: 0.2 doubles to 0.4 but gives 1.
TEST(RegionWatch, captureSizeIsTwiceThePointsUpTo480PixelsAcross)
{
    struct Row {
        Size region, pixels;
    };
    const Row rows[] = {
        {{100, 50}, {200, 100}},  {{960, 300}, {480, 150}}, {{240, 24}, {480, 48}},
        {{700, 333}, {480, 228}}, {{0.5, 30}, {1, 60}},     {{24, 0.2}, {48, 1}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RegionWatch::captureSize(row.region), row.pixels) << row.region.width << "x" << row.region.height;
    }
}
