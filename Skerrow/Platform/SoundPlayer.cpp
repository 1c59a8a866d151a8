/*
 * Hands WAV images from the caller to one worker thread through a single slot, m_next, guarded by
 * m_mutex. play() overwrites the slot, so of several sounds asked for in quick succession only the
 * latest may be heard. run() sleeps until the slot is filled or m_quit is set, and playOne()
 * checks both between chunks, which lets a newer sound or the destructor cut the current one
 * short.
 */
#include "Skerrow/Platform/SoundPlayer.h"

#include <pulse/simple.h>

#include <pthread.h>

#include <algorithm>
#include <cstring>

namespace skerrow {
namespace {

constexpr std::size_t headerSize = 44;

// The lowest byte comes first: 0x44 0xAC gives 68 + 172 * 256 = 44100. The caller makes sure the
// bytes exist.
std::uint32_t readLE(const std::vector<std::uint8_t>& data, std::size_t offset, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(data[offset + i]) << (8 * i);
    return value;
}

}  // namespace

PulseSoundPlayer::PulseSoundPlayer() = default;

PulseSoundPlayer::~PulseSoundPlayer()
{
    if (!m_worker.joinable()) return;
    {
        // Set under the mutex, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void PulseSoundPlayer::play(std::vector<std::uint8_t> wav)
{
    {
        const std::lock_guard lock(m_mutex);
        m_next = std::move(wav);
    }
    // Many runs play nothing: the worker starts with the first sound.
    if (!m_worker.joinable()) m_worker = std::thread([this] { run(); });
    m_wake.notify_one();
}

void PulseSoundPlayer::run()
{
    pthread_setname_np(pthread_self(), "brimlet.sound");
    for (;;) {
        std::vector<std::uint8_t> wav;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_next; });
            if (m_quit) return;
            wav = std::move(*m_next);
            m_next.reset();
        }
        // Runs without the lock, so play() never waits for a sound to finish.
        playOne(wav);
    }
}

bool PulseSoundPlayer::interrupted()
{
    const std::lock_guard lock(m_mutex);
    return m_quit || m_next;
}

void PulseSoundPlayer::playOne(const std::vector<std::uint8_t>& wav)
{
    // The fields are read at fixed offsets, so the samples must start right after a 44-byte
    // header.
    if (wav.size() <= headerSize || std::memcmp(wav.data(), "RIFF", 4) != 0 || readLE(wav, 34, 2) != 16) return;
    pa_sample_spec format{};
    format.format = PA_SAMPLE_S16LE;
    format.channels = static_cast<std::uint8_t>(readLE(wav, 22, 2));
    format.rate = readLE(wav, 24, 4);
    if (!pa_sample_spec_valid(&format)) return;
    const std::size_t frame = pa_frame_size(&format);
    // A short server buffer, so a newer sound cuts this one off within a tenth of a second.
    const auto chunk = static_cast<std::uint32_t>(pa_usec_to_bytes(100'000, &format));
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = chunk;
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "Brimlet", PA_STREAM_PLAYBACK, nullptr, "Timer", &format, nullptr,
                                      &buffer, &error);
    if (!stream) return;
    // Rounds down to whole frames, as the stream takes no partial ones: 10 bytes of 4-byte frames
    // play as 8.
    const std::size_t end = headerSize + (wav.size() - headerSize) / frame * frame;
    bool cut = false;
    for (std::size_t at = headerSize; at < end; at += chunk) {
        if (interrupted()) {
            cut = true;
            break;
        }
        if (pa_simple_write(stream, wav.data() + at, std::min<std::size_t>(chunk, end - at), &error) < 0) {
            cut = true;
            break;
        }
    }
    // A flush discards what the server still holds, so the sound stops now; a drain waits until it
    // has been heard.
    if (cut) pa_simple_flush(stream, &error);
    else pa_simple_drain(stream, &error);
    pa_simple_free(stream);
}

}  // namespace skerrow
