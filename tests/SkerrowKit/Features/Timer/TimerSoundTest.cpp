/*
 * Checks how the stored sound choice is resolved and that each audible sound becomes a complete
 * WAV file. The float samples are checked first for count and range, then the encoded bytes are
 * read back through the two helpers below: header fields, silent points, ending and peak. The
 * silent choice yields no samples and no file.
 */
#include "SkerrowKit/Features/Timer/TimerSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace skerrow;

namespace {

// Reads four bytes, lowest first. The top byte is cast to unsigned before the shift because it
// would otherwise be promoted to int, where a value of 128 or more reaches the sign bit. The
// caller must make sure that at + 3 is inside the data.
std::uint32_t le32(const std::vector<std::uint8_t>& data, std::size_t at)
{
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

// `index` counts 16-bit samples after the header, not bytes; the cast back to a signed type
// restores negative values.
std::int16_t sample(const std::vector<std::uint8_t>& data, std::size_t index)
{
    const std::size_t at = TimerSounds::headerSize + 2 * index;
    return static_cast<std::int16_t>(data[at] | data[at + 1] << 8);
}

}  // namespace

TEST(TimerSound, resolveFallsBackToTheOldSwitch)
{
    using TimerSounds::resolve;
    EXPECT_EQ(resolve("soft", false), TimerSound::soft);
    EXPECT_EQ(resolve("none", true), TimerSound::none);
    EXPECT_EQ(resolve(std::nullopt, std::nullopt), TimerSound::bell);
    EXPECT_EQ(resolve(std::nullopt, true), TimerSound::bell);
    EXPECT_EQ(resolve(std::nullopt, false), TimerSound::none);
    // An unknown name counts as no choice, so the old switch decides, and with no switch the bell
    // is used.
    EXPECT_EQ(resolve("gong", false), TimerSound::none);
    EXPECT_EQ(resolve("gong", std::nullopt), TimerSound::bell);
    EXPECT_EQ(resolve("Bell", std::nullopt), TimerSound::bell);
    EXPECT_FALSE(TimerSounds::fromRawValue("Bell"));
}

TEST(TimerSound, wavFilesHaveTheirExactLayout)
{
    struct Row {
        TimerSound sound;
        std::size_t samples;
        std::vector<std::size_t> silentStarts;
        int loudest;
    };
    // Each start index listed must hold an exact zero. At 44100 samples per second, 70560 samples
    // last 1.6 seconds.
    const Row rows[] = {{TimerSound::bell, 70560, {0}, 18000}, {TimerSound::soft, 70559, {0, 30869}, 15400}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(TimerSounds::rawValue(row.sound)));
        const auto samples = TimerSounds::samples(row.sound);
        ASSERT_EQ(samples.size(), row.samples);
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float x) { return std::abs(x) <= 0.6f; }));

        const auto wav = *TimerSounds::wavData(row.sound);
        ASSERT_EQ(wav.size(), 44 + 2 * row.samples);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36.
        EXPECT_EQ(le32(wav, 4), 36 + 2 * row.samples);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(le32(wav, 16), 16u);
        // Two 16-bit fields read as one number: format 1 (PCM) in the low half, one channel in the
        // high half.
        EXPECT_EQ(le32(wav, 20), 1u | 1u << 16);
        EXPECT_EQ(le32(wav, 24), 44100u);
        // 44100 samples of 2 bytes on one channel.
        EXPECT_EQ(le32(wav, 28), 88200u);
        EXPECT_EQ(le32(wav, 32), 2u | 16u << 16);
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        EXPECT_EQ(le32(wav, 40), 2 * row.samples);
        for (const std::size_t start : row.silentStarts) EXPECT_EQ(sample(wav, start), 0) << start;
        EXPECT_LE(std::abs(sample(wav, row.samples - 1)), 200);
        int loudest = 0;
        for (std::size_t i = 0; i < row.samples; ++i) loudest = std::max(loudest, std::abs(int(sample(wav, i))));
        // The peak may differ by 1000 either way, so small changes in the synthesis pass but a
        // clear change in loudness does not.
        EXPECT_NEAR(loudest, row.loudest, 1000);
    }
    EXPECT_EQ(TimerSounds::wavData(TimerSound::bell)->size(), 141164u);
    EXPECT_FALSE(TimerSounds::wavData(TimerSound::none));
    EXPECT_TRUE(TimerSounds::samples(TimerSound::none).empty());
}
