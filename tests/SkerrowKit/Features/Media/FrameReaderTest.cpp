#include "SkerrowKit/Features/Media/FrameReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace skerrow;

namespace {

/// A full-scale sine on bin 20 at 48 kHz (937.5 Hz), which only bar 2 reads.
float tone(std::size_t k) { return float(std::sin(2 * std::numbers::pi * 20 * double(k) / 1024)); }

struct Reader {
    std::vector<std::vector<float>> sent;
    FrameReader reader{48000, [this](const std::vector<float>& levels) { sent.push_back(levels); }};
    std::size_t played = 0;

    /// The next `count` samples of one unbroken tone.
    void play(std::size_t count, double now)
    {
        std::vector<float> samples(count);
        for (std::size_t k = 0; k < count; ++k) samples[k] = tone(played + k);
        played += count;
        reader.append(samples.data(), count, now);
    }
};

}  // namespace

TEST(FrameReader, analysesTheLatestFullFrameAtMostThirtyTimesASecond)
{
    Reader r;
    r.play(600, 0);
    EXPECT_TRUE(r.sent.empty()) << "600 samples are no frame";
    r.play(600, 0.001);
    ASSERT_EQ(r.sent.size(), 1u) << "1200 samples make one frame";
    EXPECT_NEAR(r.sent[0][2], 0.6f, 0.02f) << "the smoother's first rise toward the tone's bar";
    EXPECT_NEAR(r.sent[0][0], 0, 1e-3);

    // A second full frame within a thirtieth of a second is dropped, and what it left is not carried over.
    r.play(600, 0.01);
    r.play(600, 0.02);
    EXPECT_EQ(r.sent.size(), 1u);
    r.play(500, 0.05);
    EXPECT_EQ(r.sent.size(), 1u) << "the dropped frame's samples went with it";
    r.play(600, 0.06);
    ASSERT_EQ(r.sent.size(), 2u);
    EXPECT_GT(r.sent[1][2], r.sent[0][2]);
}

TEST(FrameReader, readsOnlyTheFirstOfInterleavedChannels)
{
    // Left carries the tone, right full-scale noise in every band: only the left may reach the bars.
    Reader r;
    std::vector<float> stereo(2 * SoundBands::frameSize + 1);
    for (std::size_t k = 0; k < SoundBands::frameSize; ++k) {
        stereo[2 * k] = tone(k);
        stereo[2 * k + 1] = (k % 2 ? 1.0f : -1.0f) * float((k * 7919) % 13) / 13;
    }
    r.reader.appendInterleaved(stereo.data(), stereo.size(), 2, 0);
    ASSERT_EQ(r.sent.size(), 1u);
    for (std::size_t bar : {0u, 1u, 3u, 4u}) EXPECT_NEAR(r.sent[0][bar], 0, 1e-3) << "bar " << bar;

    // A new stream starts from zero levels and an empty collection.
    r.reader.appendInterleaved(stereo.data(), 1000, 2, 1);
    r.reader.restart();
    r.reader.appendInterleaved(stereo.data(), 2 * 1000, 2, 2);
    EXPECT_EQ(r.sent.size(), 1u) << "the 500 collected before the restart are gone";
    r.reader.appendInterleaved(stereo.data() + 2 * 1000, 2 * 24, 2, 2.001);
    ASSERT_EQ(r.sent.size(), 2u);
    EXPECT_NEAR(r.sent[1][2], 0.6f, 0.05f) << "the smoother starts again from zero";
}
