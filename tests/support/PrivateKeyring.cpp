/*
 * Starts gnome-keyring-daemon on a given bus with its files under the test's home, unlocks it
 * through standard input, and waits until the Secret Service name appears on the bus. The
 * constructor also changes the environment of the test process itself, so it belongs before any
 * code that opens the session bus. Each bus connection made here is short-lived and closed by name
 * after use.
 */
#include "tests/support/PrivateKeyring.h"

#include "tests/support/QtTestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcessEnvironment>

namespace skerrow::test {
namespace {

const QString serviceName = QStringLiteral("org.freedesktop.secrets");

}  // namespace

PrivateKeyring::PrivateKeyring(const std::filesystem::path& home, const QString& busAddress) : m_address(busAddress)
{
    // Without a bus nothing is started, the environment stays as it was and isRunning() stays
    // false.
    if (busAddress.isEmpty()) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "data").string()));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("gnome-keyring-daemon"),
                   {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                    QStringLiteral("--control-directory=") + QString::fromStdString((home / "keyring").string())});
    if (!m_daemon.waitForStarted(5000)) return;
    // The login keyring's password, as a desktop login hands it over.
    m_daemon.write("test-password");
    // The daemon reads the password up to the end of its input, so it goes on only once this
    // channel is closed.
    m_daemon.closeWriteChannel();
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, QStringLiteral("keyring-watch"));
    // A started process does not yet serve requests; owning the name is the sign that it does. The
    // isConnected() test comes first because interface() is null on a connection that failed.
    m_running = waitUntil(
        [&] { return bus.isConnected() && bus.interface()->isServiceRegistered(serviceName).value(); });
    QDBusConnection::disconnectFromBus(QStringLiteral("keyring-watch"));
}

PrivateKeyring::~PrivateKeyring()
{
    m_daemon.terminate();
    // A daemon that ignores the polite request for three seconds is killed; the last wait then
    // collects it.
    if (!m_daemon.waitForFinished(3000)) m_daemon.kill();
    m_daemon.waitForFinished(1000);
}

bool PrivateKeyring::lock()
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("keyring-lock"));
    auto call = QDBusMessage::createMethodCall(serviceName, QStringLiteral("/org/freedesktop/secrets"),
                                               QStringLiteral("org.freedesktop.Secret.Service"),
                                               QStringLiteral("Lock"));
    // Lock takes an array of object paths, so even a single collection is passed as a list.
    call << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/org/freedesktop/secrets/collection/login")});
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    QDBusConnection::disconnectFromBus(QStringLiteral("keyring-lock"));
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace skerrow::test
