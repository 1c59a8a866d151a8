/*
 * Feeds made-up tones and silence through the spectrum analysis that drives the sound bars, then
 * checks the smoothing on its own. Samples become bin magnitudes, and those become one level from
 * 0 to 1 per bar. The smoother keeps its levels between pushes, so its expected values build on
 * the steps before. Comparisons allow a small error, as the maths is in floats.
 */
#include "SkerrowKit/Features/Media/SoundBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace skerrow;

namespace {

std::vector<float> sine(double hertz, double rate, std::size_t count = SoundBands::frameSize, double amplitude = 1)
{
    std::vector<float> samples(count);
    for (std::size_t k = 0; k < count; ++k)
        samples[k] = float(amplitude * std::sin(2 * std::numbers::pi * hertz * double(k) / rate));
    return samples;
}

// The size check comes first because the loop indexes both lists. ASSERT leaves just this helper,
// so the calling test goes on.
void expectLevels(const std::vector<float>& got, const std::vector<float>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << what << " bar " << i;
}

}  // namespace

TEST(SoundBands, aSineOnABinLiftsOnlyItsBand)
{
    SoundBands::Analyzer analyzer;
    // A frame of 1024 samples at 48 kHz has bins 46.875 Hz apart, so 937.5 Hz falls exactly on bin
    // 20. The halves in bins 19 and 21 are the spread of a Hann window.
    const auto magnitudes = analyzer.bands(sine(937.5, 48000));
    ASSERT_EQ(magnitudes.size(), 512u);
    EXPECT_NEAR(magnitudes[20], 1, 1e-3);
    EXPECT_NEAR(magnitudes[19], 0.5, 1e-3);
    EXPECT_NEAR(magnitudes[21], 0.5, 1e-3);
    EXPECT_LT(magnitudes[40], 1e-4);
    expectLevels(analyzer.levels(sine(937.5, 48000), 48000, 5), {0, 0, 1, 0, 0}, "937.5 Hz");
    // Half the amplitude is 6 dB down: a tenth of the scale below the top.
    expectLevels(analyzer.levels(sine(937.5, 48000, 1024, 0.5), 48000, 5), {0, 0, 0.8997f, 0, 0}, "half");
    // Bin 150 is about 7031 Hz. Using a whole multiple of the bin width keeps the tone from
    // spreading into distant bins.
    expectLevels(analyzer.levels(sine(46.875 * 150, 48000), 48000, 5), {0, 0, 0, 0, 1}, "7 kHz");
}

TEST(SoundBands, readsNothingFromTooLittleOrNoSignal)
{
    SoundBands::Analyzer analyzer;
    // One sample short of a frame gives zeros for the bars asked for, whereas `bands`, below,
    // returns an empty list.
    expectLevels(analyzer.levels(std::vector<float>(1023, 0.5f), 48000, 5), {0, 0, 0, 0, 0}, "1023 samples");
    expectLevels(analyzer.levels(sine(937.5, 48000), 0, 5), {0, 0, 0, 0, 0}, "no rate");
    expectLevels(analyzer.levels(std::vector<float>(1024, 0.0f), 48000, 5), {0, 0, 0, 0, 0}, "silence");
    EXPECT_TRUE(analyzer.levels(sine(937.5, 48000), 48000, 0).empty());
    EXPECT_TRUE(analyzer.bands(std::vector<float>(1000)).empty());
    // Only the first frame of a longer run counts: silence, then the tone.
    std::vector<float> longer(1024, 0.0f);
    const auto tone = sine(937.5, 48000);
    longer.insert(longer.end(), tone.begin(), tone.end());
    expectLevels(analyzer.levels(longer, 48000, 5), {0, 0, 0, 0, 0}, "2048 samples");
    // At 8 kHz the top band lies wholly past the Nyquist frequency.
    expectLevels(analyzer.levels(std::vector<float>(1024, 0.0f), 8000, 5), {0, 0, 0, 0, 0}, "8 kHz");
    // The threshold is strict: 0.05 itself is still silence, and one bar above it is enough.
    EXPECT_FALSE(SoundBands::hasSignal({0.05f, 0.05f}));
    EXPECT_TRUE(SoundBands::hasSignal({0, 0.051f}));
    EXPECT_FALSE(SoundBands::hasSignal({}));
}

TEST(SoundBands, theSmootherRisesFastAndFallsSlowly)
{
    SoundBands::Smoother smoother(5, 0.6f, 0.15f);
    // Three values for five bars: the missing ones count as 0. A rise covers 0.6 of the gap, so 0
    // moves to 0.6.
    smoother.push({1, 1, 1});
    expectLevels(smoother.levels, {0.6f, 0.6f, 0.6f, 0, 0}, "one step up");
    // The two values too many are ignored. The first bars go from 0.6 to 0.6 + 0.6 × 0.4 = 0.84,
    // while the last two take their first step.
    smoother.push({1, 1, 1, 1, 1, 1, 1});
    expectLevels(smoother.levels, {0.84f, 0.84f, 0.84f, 0.6f, 0.6f}, "two steps");
    // A fall covers 0.15 of the gap: 0.84 × 0.85 = 0.714 and 0.6 × 0.85 = 0.51.
    smoother.push({0, 0, 0, 0, 0});
    expectLevels(smoother.levels, {0.714f, 0.714f, 0.714f, 0.51f, 0.51f}, "one step down");
    smoother.reset();
    expectLevels(smoother.levels, {0, 0, 0, 0, 0}, "reset");
    // With no bars, a push must not write anywhere.
    SoundBands::Smoother none(0, 0.6f, 0.15f);
    none.push({1});
    EXPECT_TRUE(none.levels.empty());
}
