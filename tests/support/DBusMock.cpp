/*
 * Runs a dbusmock template in a python3 child process on the bus at the given address, and reaches
 * it through the caller's own connection. The constructor does not wait for the service, so a test
 * waits with `cameUp` before it uses `call` or `set`.
 */
#include "tests/support/DBusMock.h"

#include "tests/support/QtTestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace skerrow::test {

DBusMock::DBusMock(const QString& busAddress, const QString& templateName)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // `--system` makes the child look for the system bus, and this variable points that at the
    // given address; without it the mock would turn to the machine's own system bus.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's own interpreter has the D-Bus bindings dbusmock needs.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                     QStringLiteral("--template"), templateName});
}

DBusMock::~DBusMock() { stop(); }

void DBusMock::stop()
{
    // Lets the destructor call this again after a test has already stopped the mock.
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished();
}

bool DBusMock::cameUp(QDBusConnection& bus, const QString& service)
{
    return waitUntil([&] { return bus.interface()->isServiceRegistered(service).value(); });
}

bool DBusMock::call(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                    const QString& method, const QVariantList& arguments)
{
    auto message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message).type() == QDBusMessage::ReplyMessage;
}

bool DBusMock::set(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                   const QString& name, const QVariant& value)
{
    // Properties.Set takes its value as a D-Bus variant, hence the QDBusVariant wrapper around it.
    return call(bus, service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

}  // namespace skerrow::test
