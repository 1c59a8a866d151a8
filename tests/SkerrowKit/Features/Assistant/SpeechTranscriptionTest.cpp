/*
 * Checks the pure parts of sending dictated speech to a transcription server, with no network or
 * microphone. The cases follow the data's path: float samples become 16-bit integers, those are
 * wrapped in a WAV file, the file goes into a multipart form, and the reply gives back the text. A
 * last table checks when a partial transcript is due.
 */
#include "SkerrowKit/Features/Assistant/SpeechTranscription.h"

#include <gtest/gtest.h>

#include <vector>

using namespace skerrow;
namespace Transcription = SpeechTranscription;

namespace {

// Builds the value from the highest byte down, so the bytes 80 3E at offset 24 read as 0x3E80,
// which is 16000. The cast to an unsigned byte keeps a char of 0x80 or more from being
// sign-extended over the higher bits.
std::uint32_t little(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

}  // namespace

TEST(SpeechTranscription, theRecordingIsAWavOf16BitMonoSamplesAt16kHz)
{
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768};
    const std::string file = Transcription::wav(samples);
    // A 44-byte header and five samples of two bytes each make 54, so the RIFF size field must
    // hold 46.
    ASSERT_EQ(file.size(), 44u + 10u);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    EXPECT_EQ(little(file, 4, 4), file.size() - 8);
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    const struct {
        std::size_t at;
        int size;
        std::uint32_t value;
    } fields[] = {{16, 4, 16},    {20, 2, 1}, {22, 2, 1},  {24, 4, 16000},
                  {28, 4, 32000}, {32, 2, 2}, {34, 2, 16}, {40, 4, 10}};
    // The byte rate is 16000 samples of 2 bytes, 32000, and the data size at offset 40 counts the
    // samples' 10 bytes without the header.
    for (const auto& f : fields) EXPECT_EQ(little(file, f.at, f.size), f.value) << "at " << f.at;
    EXPECT_EQ(file.substr(36, 4), "data");
    // The fourth sample starts at 44 + 3 * 2 = 50.
    EXPECT_EQ(std::int16_t(little(file, 50, 2)), 32767);
    EXPECT_EQ(std::int16_t(little(file, 52, 2)), -32768);
}

TEST(SpeechTranscription, samplesAreClippedAndNothingThatIsNoNumberIsHeard)
{
    EXPECT_EQ(Transcription::sample(0.5f), 16384);
    EXPECT_EQ(Transcription::sample(2.0f), 32767);
    // The limit is symmetric: -2 is clipped to -1 and gives -32767, one short of the lowest 16-bit
    // value.
    EXPECT_EQ(Transcription::sample(-2.0f), -32767);
    EXPECT_EQ(Transcription::sample(std::numeric_limits<float>::quiet_NaN()), 0);
    // Infinity is silenced like NaN, not clipped to full volume.
    EXPECT_EQ(Transcription::sample(std::numeric_limits<float>::infinity()), 0);
}

TEST(SpeechTranscription, theFormCarriesTheFileTheModelAndTheLanguage)
{
    const std::vector<std::int16_t> samples(3, 7);
    const auto form = Transcription::request(samples, "whisper-1", "pt", "b0");
    EXPECT_EQ(form.contentType, "multipart/form-data; boundary=b0");
    const std::string expected =
        "--b0\r\nContent-Disposition: form-data; name=\"file\"; filename=\"ditado.wav\"\r\nContent-Type: "
        "audio/wav\r\n\r\n" +
        Transcription::wav(samples) +
        "\r\n--b0\r\nContent-Disposition: form-data; name=\"model\"\r\n\r\nwhisper-1\r\n"
        "--b0\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\npt\r\n"
        "--b0\r\nContent-Disposition: form-data; name=\"response_format\"\r\n\r\njson\r\n--b0--\r\n";
    EXPECT_EQ(form.body, expected);
    EXPECT_EQ(Transcription::request(samples, "m", "", "b0").body.find("name=\"language\""), std::string::npos)
        << "without a language the server tells it";
}

TEST(SpeechTranscription, theTranscriptIsTheRepliesText)
{
    const struct {
        const char* body;
        std::optional<std::string> transcript;
    } cases[] = {
        {R"({"text": " olá, mundo"})", " olá, mundo"},
        {R"({"text": "", "segments": []})", ""},
        {R"({"text": 3})", std::nullopt},
        {R"({"error": {"message": "model not found"}})", std::nullopt},
        {R"(["text"])", std::nullopt},
        {"text: olá", std::nullopt},
    };
    // An empty text is still a transcript, unlike no value, and the leading space is kept as it
    // came.
    for (const auto& c : cases) EXPECT_EQ(Transcription::transcript(c.body), c.transcript) << c.body;
}

TEST(SpeechTranscription, aPartialIsAskedForOneAtATimeForASecondMoreOfSpeech)
{
    const struct {
        double recorded;
        double sent;
        bool running;
        bool due;
    } cases[] = {
        {0.9, 0, false, false},  {1.0, 0, false, true},   {1.6, 0.9, false, false},
        {2.0, 1.0, false, true}, {5.0, 1.0, true, false},
    };
    // The second is counted from the audio already sent: 1.6 after 0.9 is too early, 2.0 after 1.0
    // is due. A running request holds back the next one even when four more seconds are waiting.
    for (const auto& c : cases) {
        EXPECT_EQ(Transcription::partialDue(c.recorded, c.sent, c.running), c.due)
            << c.recorded << " after " << c.sent << (c.running ? " running" : "");
    }
}
