#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// A program recording from a microphone: its process id (0 when the server does not know it) and the name it
/// gives itself.
struct AudioRecorder {
    std::int32_t pid = 0;
    std::string name;

    bool operator==(const AudioRecorder&) const = default;
};

/// The microphones as the sound server sees them: whether one runs, and who records from one. The monitors of
/// the outputs are not microphones and level meters do not record.
struct AudioInputs {
    bool running = false;
    /// None when the list could not be read.
    std::optional<std::vector<AudioRecorder>> recorders;

    bool operator==(const AudioInputs&) const = default;
};

/// The desktop's PulseAudio server (PipeWire's too), followed through its change events on a thread of its own:
/// nothing is polled. Without a server it waits for one to appear where the desktop announces it, and says
/// nothing; a server that goes away reports nothing running.
class PulseRecorders {
public:
    /// The inputs, and whether a change on the server led to this report (not `refresh`).
    using Changed = std::function<void(const AudioInputs&, bool changed)>;

    PulseRecorders();
    ~PulseRecorders();
    PulseRecorders(const PulseRecorders&) = delete;
    PulseRecorders& operator=(const PulseRecorders&) = delete;

    /// Connects and reports the inputs on every change, on the thread that called it. Nothing when started.
    void start(Changed changed);
    /// Disconnects; nothing more is reported.
    void stop();
    /// Reads the inputs again; reported as no change.
    void refresh();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace skerrow
