#pragma once

#include <QProcess>
#include <QString>

#include <filesystem>
#include <optional>

namespace skerrow::test {

/// A PulseAudio server of the test's own in a temporary folder: a null sink "test" (whose monitor records what
/// plays) and a null source "mic" that stands for a microphone. PULSE_SERVER points at it while it lives, for
/// this process and its children. Stopped when it goes, or earlier by `stop`.
class PrivatePulse {
public:
    explicit PrivatePulse(const std::filesystem::path& folder);
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    /// Whether it answers.
    bool isUp() const { return m_up; }
    void stop();
    /// Starts it again on the same socket, with only the modules it starts with; returns whether it answers.
    bool restart();
    /// Runs `pactl` against it; the output, or nothing when it failed.
    std::optional<QString> pactl(const QStringList& arguments);
    /// Another output: a null sink of that name and description; whether the server took it.
    bool addOutput(const QString& name, const QString& description);
    /// `parecord` from one of its sources under a client name, running until killed or the process goes.
    QProcess* record(const QString& source, const QString& name);
    /// A microphone that hears what plays into the sink "voice" (a source remapped from that sink's monitor, so no
    /// monitor itself), made the default source; whether the server took it.
    bool addVoiceMicrophone();
    /// Speaks the text with espeak-ng into the sink "voice"; the player, which ends once the speech is over.
    QProcess* say(const QString& text);

private:
    bool launch();

    std::filesystem::path m_folder;
    QProcess m_server;
    std::vector<std::unique_ptr<QProcess>> m_recorders;
    std::vector<std::unique_ptr<QProcess>> m_speakers;
    bool m_up = false;
};

}  // namespace skerrow::test
