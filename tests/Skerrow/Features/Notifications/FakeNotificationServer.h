/*
 * Stands in for the desktop's notification server on a test bus and sends it notifications from
 * outside the process. The server answers the standard calls and counts what arrives; notifySend
 * starts notify-send on the same bus and uses that count, with the monitor's signal, to know when
 * a notification has been both taken and read. The server answers from this process's event loop,
 * so waits have to keep the loop turning.
 */
#pragma once

#include "Skerrow/Platform/NotificationBusMonitor.h"
#include "tests/support/QtTestSupport.h"

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace skerrow::test {

/// The desktop's notification server on a test bus: it takes every notification and counts them.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The object is registered before the service name, so a caller that sees the name also finds
    // the object behind it.
    explicit FakeNotificationServer(const QString& address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("notification-server")))
    {
        m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                             QDBusConnection::ExportScriptableSlots);
        m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // The connection is held by Qt under its name, so it is closed by that name; a later server
    // can then connect under it to another bus.
    ~FakeNotificationServer() override { QDBusConnection::disconnectFromBus(QStringLiteral("notification-server")); }

    int received = 0;
    QDBusConnection& bus() { return m_bus; }

public slots:
    Q_SCRIPTABLE uint Notify(const QString&, uint, const QString&, const QString&, const QString&, const QStringList&,
                             const QVariantMap&, int)
    {
        // Counts first and returns the new count, so the ids run 1, 2, 3 and the first is not 0.
        return static_cast<uint>(++received);
    }
    Q_SCRIPTABLE QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    // Qt sends the returned name first and then the three reference parameters as further results
    // of the same D-Bus call.
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        protocolVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    Q_SCRIPTABLE void CloseNotification(uint) {}

private:
    QDBusConnection m_bus;
};

/// Sends with notify-send from another process, as any program does, and waits until `server` has taken it and
/// `monitor` has read it.
inline void notifySend(const QString& busAddress, const FakeNotificationServer& server, NotificationBusMonitor& monitor,
                       const QStringList& arguments)
{
    // The count runs on over the server's life, so a new arrival is told by comparing with the
    // value before sending.
    const int before = server.received;
    // The spy has to listen before the sender starts, or a burst read during the first wait would
    // be missed.
    QSignalSpy read(&monitor, &NotificationBusMonitor::burstRead);
    QProcess sender;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    sender.setProcessEnvironment(environment);
    sender.start(QStringLiteral("notify-send"), arguments);
    ASSERT_TRUE(waitUntil([&] { return server.received > before && sender.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(waitUntil([&] { return read.count() > 0; }));
}

}  // namespace skerrow::test
