#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace skerrow {

/// Listens on the desktop's PulseAudio server (PipeWire's too), on a thread of its own made for the tap, to one of
/// two things. A process's own sound: a recording of that process's playback stream alone
/// (`pa_stream_set_monitor_stream` on its sink input), never of an output's whole mix, a microphone, or anyone
/// else's stream; the process plays on unchanged. A stream of a child process counts as the process's own (players
/// often play from one). Or the microphone: the server's default source, in one channel at the rate asked, which
/// the server converts to; an output's monitor is no microphone.
///
/// Once it has begun, it follows what it listens to: a stream that ends or pauses makes it silent until another of
/// the process's streams plays (or the default source is a microphone again), and a server that goes away is tried
/// again after 1 s, 2 s, 4 s, … up to a minute. Only the first start can fail.
class PulseTap {
public:
    struct Failure {
        enum class Step {
            /// No server answered, or the process plays no stream (code 0).
            process,
            /// The recording stream could not be made.
            tap,
            /// The recording did not begin.
            start,
            /// The server has no microphone: no source, or an output's monitor as its default one (code 0).
            microphone,
        };
        Step step = Step::process;
        /// The server's error number, 0 when there is none.
        int code = 0;

        /// As a log names it: "process(0)".
        std::string text() const;
    };

    struct Handlers {
        /// On the tap's thread, with each buffer heard: interleaved 32-bit float samples (the count of all of
        /// them), the channel count and the sample rate.
        std::function<void(const float* samples, std::size_t count, int channels, float rate)> samples;
        /// On the tap's thread: nothing is heard any more (the stream ended or paused, or the server went) until
        /// `samples` again, from a new stream.
        std::function<void()> silent;
        /// On the creating thread, at most once, when the first start failed; nothing more is heard then.
        std::function<void(Failure)> failed;
    };

    /// The server's microphone, recorded at this rate.
    struct Microphone {
        int rate = 16000;
    };

    /// Starts listening to `pid`; the creating thread must run an event loop to hear of a failure.
    PulseTap(std::int64_t pid, Handlers handlers);
    /// Starts recording the microphone, likewise.
    PulseTap(Microphone microphone, Handlers handlers);
    /// Stops the recording and the thread; no handler runs once it returns.
    ~PulseTap();
    PulseTap(const PulseTap&) = delete;
    PulseTap& operator=(const PulseTap&) = delete;

    /// Whether `child` is `pid` or one of its descendants, from the process folder.
    static bool isWithin(std::int64_t child, std::int64_t pid);

private:
    struct Connection;
    void start();
    std::unique_ptr<Connection> m_connection;
};

}  // namespace skerrow
