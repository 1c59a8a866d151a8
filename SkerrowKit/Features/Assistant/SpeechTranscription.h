#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skerrow {

/// Dictation through an OpenAI-compatible speech server: `POST /v1/audio/transcriptions` with the recording as a
/// WAV file of 16-bit samples, one channel at 16 kHz (what those servers take without converting), the model and
/// the language; the reply's "text" is the transcript. While the user speaks the whole recording so far is sent
/// again now and then, each answer a partial transcript, and once more when they stop, for the final one.
namespace SpeechTranscription {

inline constexpr std::string_view path = "/v1/audio/transcriptions";
inline constexpr int sampleRate = 16000;
/// A partial is asked for this often while the user speaks, one request at a time,
inline constexpr double partialEvery = 1.5;
/// and only for this much more speech than the one before it.
inline constexpr double partialNewAudio = 1.0;
/// A recording ends by itself at this length (its WAV is about 1.9 MB), as if the user had stopped.
inline constexpr double maxSeconds = 60;
/// How long the server may think about a recording before its answer.
inline constexpr double answerSilenceSeconds = 30;

/// A sample of the recording from the sound server's float, clipped.
std::int16_t sample(float value);
/// The WAV file of the samples.
std::string wav(std::span<const std::int16_t> samples);

struct Request {
    std::string contentType;
    std::string body;
};
/// The form of one request: the file, the model, the language when there is one (ISO 639-1, as "pt") and JSON as
/// the reply's format, between parts marked by `boundary`, which the audio must not hold.
Request request(std::span<const std::int16_t> samples, std::string_view model, std::string_view language,
                std::string_view boundary);
/// The transcript of a reply; nothing for a body of another shape.
std::optional<std::string> transcript(std::string_view body);
/// Whether to ask for a partial now, `recorded` seconds into the recording and `sent` seconds of it in the last
/// request (0 before the first).
bool partialDue(double recorded, double sent, bool requestRunning);

}  // namespace SpeechTranscription
}  // namespace skerrow
