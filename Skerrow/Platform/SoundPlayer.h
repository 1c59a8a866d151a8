#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace skerrow {

/// Plays a 16-bit PCM WAV file image through the desktop's PulseAudio server (PipeWire's too), one sound at a
/// time: a new sound stops the one before. Each sound is its own playback stream, there only while it plays.
/// Without a server nothing plays and nothing is said. Sounds play on a worker thread the first one starts; `play`
/// is called from one thread.
class PulseSoundPlayer {
public:
    PulseSoundPlayer();
    ~PulseSoundPlayer();
    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;

    void play(std::vector<std::uint8_t> wav);

private:
    void run();
    /// Plays one file until it ends or a newer one (or the end) is asked for.
    void playOne(const std::vector<std::uint8_t>& wav);
    bool interrupted();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::vector<std::uint8_t>> m_next;
    bool m_quit = false;
    std::thread m_worker;
};

}  // namespace skerrow
