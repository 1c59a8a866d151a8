/*
 * Prepares recordings for a transcription server and reads its replies, without doing any network
 * traffic itself. Samples are converted from floats, wrapped in a WAV file by wav(), and placed in
 * a multipart form by request(); transcript() takes the text out of the reply. The functions keep
 * no state, so the caller tracks how much was recorded and sent.
 */
#include "SkerrowKit/Features/Assistant/SpeechTranscription.h"

#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace skerrow::SpeechTranscription {
namespace {

// Lowest byte first, as WAV requires: 16000 is 0x3E80, so four bytes come out as 80 3E 00 00.
void little(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xff);
}

// Name and value are written without escaping, so neither may hold the boundary.
std::string field(std::string_view boundary, std::string_view name, std::string_view value)
{
    return "--" + std::string(boundary) + "\r\nContent-Disposition: form-data; name=\"" + std::string(name) +
           "\"\r\n\r\n" + std::string(value) + "\r\n";
}

}  // namespace

std::int16_t sample(float value)
{
    // NaN would pass through clamp(), and lround() has no defined result for it, so it becomes
    // silence, as do the infinities.
    if (!std::isfinite(value)) return 0;
    // The scale is the same on both sides, so -1 becomes -32767 and -32768 never occurs.
    return std::int16_t(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

std::string wav(std::span<const std::int16_t> samples)
{
    // Two bytes a sample: 60 seconds at 16000 samples a second are 1,920,000 bytes.
    const auto bytes = std::uint32_t(samples.size() * 2);
    std::string out;
    out.reserve(44 + bytes);
    out += "RIFF";
    // The size of what follows this field: the 44 header bytes less the first 8, plus the samples.
    little(out, 36 + bytes, 4);
    out += "WAVEfmt ";
    little(out, 16, 4);
    little(out, 1, 2);  // PCM
    little(out, 1, 2);  // one channel
    little(out, sampleRate, 4);
    // Bytes per second, then bytes per sample frame and bits per sample. These must change
    // together with the sample format or the channel count.
    little(out, sampleRate * 2, 4);
    little(out, 2, 2);
    little(out, 16, 2);
    out += "data";
    little(out, bytes, 4);
    for (const std::int16_t value : samples) little(out, std::uint16_t(value), 2);
    return out;
}

Request request(std::span<const std::int16_t> samples, std::string_view model, std::string_view language,
                std::string_view boundary)
{
    std::string body = "--" + std::string(boundary) +
                       "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"ditado.wav\"\r\nContent-Type: "
                       "audio/wav\r\n\r\n" +
                       wav(samples) + "\r\n";
    body += field(boundary, "model", model);
    if (!language.empty()) body += field(boundary, "language", language);
    body += field(boundary, "response_format", "json");
    // The two closing hyphens mark the end of the form; without them a server may wait for another
    // part or reject the body.
    body += "--" + std::string(boundary) + "--\r\n";
    return {"multipart/form-data; boundary=" + std::string(boundary), std::move(body)};
}

std::optional<std::string> transcript(std::string_view body)
{
    const auto reply = parseJSONObject(body);
    if (!reply) return std::nullopt;
    const auto text = reply->find("text");
    // An empty "text" is still a transcript; only a missing or non-string one gives nothing.
    if (text == reply->end() || !text->is_string()) return std::nullopt;
    return text->get<std::string>();
}

bool partialDue(double recorded, double sent, bool requestRunning)
{
    return !requestRunning && recorded - sent >= partialNewAudio;
}

}  // namespace skerrow::SpeechTranscription
