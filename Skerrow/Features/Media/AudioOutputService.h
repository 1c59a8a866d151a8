#pragma once

#include "SkerrowKit/Features/Media/AudioOutput.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class PulseSinks;

/// The sound server's outputs worth offering and the default one, followed live while watched (while a chip
/// that shows them can be seen); unwatched it holds no connection and lists nothing. Main thread only.
class AudioOutputService : public QObject {
    Q_OBJECT

public:
    /// The longest device name kept; the server takes any length.
    static constexpr std::size_t nameLimit = 200;

    explicit AudioOutputService(QObject* parent = nullptr);
    ~AudioOutputService() override;

    void setWatched(bool watched);
    bool isWatched() const;

    const std::vector<AudioOutput>& devices() const { return m_devices; }
    /// The default output's id; 0 when unknown.
    std::uint32_t current() const { return m_current; }
    /// The default output when it is one of `devices`.
    std::optional<AudioOutput> currentOutput() const;
    /// Whether a sound server answers.
    bool isAvailable() const { return m_available; }

    /// Makes the device the server's default; the current one follows once the server has done it.
    void choose(std::uint32_t id);

signals:
    void changed();

private:
    void read(bool connected, const std::vector<AudioOutput>& all, std::uint32_t current);

    std::unique_ptr<PulseSinks> m_sinks;
    std::vector<AudioOutput> m_devices;
    std::uint32_t m_current = 0;
    bool m_available = false;
    /// The server's names of the outputs, which choosing one takes.
    std::map<std::uint32_t, std::string> m_names;
};

}  // namespace skerrow
