/*
 * Starts the desktop's accessibility launcher on a private session bus, waits for its name to
 * appear there and switches accessibility on with a property call. The launcher's environment gets
 * the private address first; this process's own gets it last, after the setup connection is
 * closed. Without a session address, or when the launcher does not start, the constructor stops
 * early and `isOn()` stays false.
 */
#include "tests/support/AccessibilityBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QThread>

namespace skerrow::test {
namespace {

const QString connectionName = QStringLiteral("brimlet-accessibility-setup");

}  // namespace

AccessibilityBus::AccessibilityBus(const std::filesystem::path& folder) : m_session(folder)
{
    if (m_session.address().isEmpty()) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session.address());
    m_launcher.setProcessEnvironment(environment);
    m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    if (!m_launcher.waitForStarted(5000)) return;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_session.address(), connectionName);
        // The launcher names itself on the bus once its own bus is up.
        const QDeadlineTimer deadline(10000);
        while (!bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")) && !deadline.hasExpired())
            QThread::msleep(10);
        QDBusMessage enable = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        enable << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
               << QVariant::fromValue(QDBusVariant(true));
        // An error reply, or no answer within five seconds, leaves `m_on` false. Running out of
        // the wait above is not itself a failure: the call is still tried.
        m_on = bus.call(enable, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }
    // Qt closes a named connection only when no object refers to it any more, which is why `bus`
    // lives in the block above.
    QDBusConnection::disconnectFromBus(connectionName);
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_session.address().toUtf8());
}

AccessibilityBus::~AccessibilityBus()
{
    if (m_launcher.state() == QProcess::NotRunning) return;
    m_launcher.terminate();
    m_launcher.waitForFinished(5000);
}

}  // namespace skerrow::test
