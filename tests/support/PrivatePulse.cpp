/*
 * Runs a PulseAudio server with its socket in the test's folder and steers it through the
 * command-line clients. launch() points PULSE_SERVER of the whole test process at that socket, and
 * pactl, parecord and paplay inherit it, so they all reach this server. Modules loaded through
 * pactl() live only as long as the running server: after restart() the extra outputs and the voice
 * microphone have to be added again. say() plays into the sink that addVoiceMicrophone() loads, so
 * that call comes first.
 */
#include "tests/support/PrivatePulse.h"

#include "tests/support/QtTestSupport.h"

#include <cstdlib>

namespace skerrow::test {

PrivatePulse::PrivatePulse(const std::filesystem::path& folder) : m_folder(folder) { m_up = launch(); }

bool PrivatePulse::launch()
{
    const QString path = QString::fromStdString(m_folder.string());
    const QString socket = path + QStringLiteral("/native");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Home, runtime and state all point at the test's folder, which keeps the server away from the
    // user's own PulseAudio files.
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
        environment.insert(QString::fromLatin1(name), path);
    // On a restart this process still carries the value set by the previous launch; the server is
    // started without it.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    m_server.setProcessEnvironment(environment);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // No configuration of the machine's: only these modules, and it never exits by itself.
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--log-level=error"), QStringLiteral("--load=module-null-sink sink_name=test"),
                    QStringLiteral("--load=module-null-source source_name=mic"),
                    QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    ::setenv("PULSE_SERVER", ("unix:" + socket).toUtf8().constData(), 1);
    // The server counts as up only when a client gets an answer from it, which is later than the
    // start of its process.
    return waitUntil([&] { return pactl({QStringLiteral("info")}).has_value(); });
}

bool PrivatePulse::restart()
{
    // The old server has to be gone first, as the new one listens at the same socket path and uses
    // the same QProcess.
    stop();
    m_up = launch();
    return m_up;
}

bool PrivatePulse::addOutput(const QString& name, const QString& description)
{
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), "sink_name=" + name,
                  "sink_properties=device.description=" + description})
        .has_value();
}

std::optional<QString> PrivatePulse::pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    // A program that cannot be started also fails the wait. The exit code means something only
    // after a normal exit, so the status is tested before it.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

PrivatePulse::~PrivatePulse()
{
    stop();
    m_recorders.clear();
    ::unsetenv("PULSE_SERVER");
}

void PrivatePulse::stop()
{
    // Clients are ended before their server. Their QProcess objects stay in the lists, so pointers
    // returned by record() and say() remain valid across a restart.
    for (auto* processes : {&m_recorders, &m_speakers}) {
        for (auto& process : *processes) {
            process->kill();
            process->waitForFinished();
        }
    }
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

QProcess* PrivatePulse::record(const QString& source, const QString& name)
{
    // The list holds pointers, so the process returned to the caller keeps its address when later
    // recordings are added.
    auto& recorder = m_recorders.emplace_back(std::make_unique<QProcess>());
    recorder->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    recorder->start(QStringLiteral("parecord"),
                    {QStringLiteral("--device=") + source, QStringLiteral("--client-name=") + name,
                     QStringLiteral("--raw"), QStringLiteral("/dev/null")});
    recorder->waitForStarted();
    return recorder.get();
}

bool PrivatePulse::addVoiceMicrophone()
{
    // Sound played into the sink "voice" comes out of its monitor, which the remap module offers
    // as the one-channel source "microphone". Each step needs the one before it, and the first
    // failure ends the chain with false.
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=voice")})
               .has_value() &&
           pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                  QStringLiteral("master=voice.monitor"), QStringLiteral("source_name=microphone"),
                  QStringLiteral("channels=1")})
               .has_value() &&
           pactl({QStringLiteral("set-default-source"), QStringLiteral("microphone")}).has_value();
}

QProcess* PrivatePulse::say(const QString& text)
{
    // espeak-ng's own output would go to the default sink: its file is played where the microphone hears it.
    const QString file = QString::fromStdString((m_folder / "fala.wav").string());
    QProcess speech;
    speech.start(QStringLiteral("espeak-ng"),
                 {QStringLiteral("-v"), QStringLiteral("pt"), QStringLiteral("-w"), file, text});
    // The speech has to be written in full before the player opens the file.
    speech.waitForFinished(30000);
    auto& player = m_speakers.emplace_back(std::make_unique<QProcess>());
    player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player->start(QStringLiteral("paplay"), {QStringLiteral("--device=voice"), file});
    // Only the start of playback is awaited; a caller that needs the end of the speech waits on
    // the returned process.
    player->waitForStarted();
    return player.get();
}

}  // namespace skerrow::test
