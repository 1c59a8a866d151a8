#pragma once

#include "SkerrowKit/Features/Media/AudioOutput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skerrow {

/// One output of the sound server as last read.
struct SoundSink {
    std::uint32_t index = 0;
    /// The server's name for it, which choosing it as the default takes.
    std::string name;
    /// The name shown to people.
    std::string description;
    SinkTraits traits;
    int channels = 0;
    /// The mean of its channels' volumes, 1 at the server's normal volume (it may go above).
    double volume = 0;
    bool muted = false;

    bool operator==(const SoundSink&) const = default;
};

/// What the server's outputs are: none while no server answers.
struct SoundSinks {
    bool connected = false;
    std::vector<SoundSink> sinks;
    std::string defaultSink;

    bool operator==(const SoundSinks&) const = default;
    const SoundSink* defaultOne() const;
};

/// The outputs of the desktop's PulseAudio server (PipeWire's too), followed through its change events on a
/// thread of its own, as `PulseRecorders` follows the recordings: nothing is polled. Without a server, or once it
/// goes away, it reports nothing connected and tries again after 1 s, 2 s, 4 s, … up to a minute until one answers;
/// what it read before is never reported again.
class PulseSinks {
public:
    using Changed = std::function<void(const SoundSinks&)>;

    PulseSinks();
    ~PulseSinks();
    PulseSinks(const PulseSinks&) = delete;
    PulseSinks& operator=(const PulseSinks&) = delete;

    /// Connects and reports the outputs on every change, on the thread that called it. Nothing when started.
    void start(Changed changed);
    /// Disconnects; nothing more is reported.
    void stop();
    bool isStarted() const { return m_connection != nullptr; }
    /// Makes the sink of that name the server's default; `done` hears whether the server did, on the starting
    /// thread (never when stopped first).
    void setDefault(const std::string& name, std::function<void(bool)> done);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace skerrow
