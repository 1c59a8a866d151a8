/*
 * Runs a dbus-daemon as a child process on a socket in the given folder and learns its address
 * from the first line it prints.
 */
#include "tests/support/PrivateBus.h"

namespace skerrow::test {

PrivateBus::PrivateBus(const std::filesystem::path& folder) : PrivateBus(folder, "/usr/share/dbus-1/session.conf") {}

PrivateBus::PrivateBus(const std::filesystem::path& folder, const std::filesystem::path& config)
{
    // With --nofork the child is the daemon itself, so terminate() reaches it; --print-address=1
    // puts the address on standard output, where the read wait picks it up.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
                    QStringLiteral("--address=unix:path=") + QString::fromStdString((folder / "bus").string()),
                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000)) {
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
}

PrivateBus::~PrivateBus() { stop(); }

void PrivateBus::stop()
{
    if (m_daemon.state() == QProcess::NotRunning) return;
    m_daemon.terminate();
    m_daemon.waitForFinished(2000);
}

}  // namespace skerrow::test
