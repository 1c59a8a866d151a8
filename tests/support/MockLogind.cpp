/*
 * Runs dbusmock's logind template as a child process on a private bus and talks to it through a
 * connection the caller passes in. That connection must lead to the same bus address the
 * constructor was given. Wait for `cameUp` before the other calls, since the constructor returns
 * without waiting for Python to start.
 */
#include "tests/support/MockLogind.h"

#include "tests/support/QtTestSupport.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace skerrow::test {

MockLogind::MockLogind(const QString& busAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The `--system` option below makes the mock look for the system bus, and this variable points
    // it to the private one instead of the machine's.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's own interpreter has the D-Bus bindings dbusmock needs.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                     QStringLiteral("--template"), QStringLiteral("logind")});
}

MockLogind::~MockLogind()
{
    m_process.kill();
    // Waits for the killed process to end, so it is gone before the `QProcess` member is
    // destroyed.
    m_process.waitForFinished();
}

bool MockLogind::cameUp(QDBusConnection& bus)
{
    return waitUntil([&] { return bus.interface()->isServiceRegistered(service).value(); });
}

bool MockLogind::emitPrepareForSleep(QDBusConnection& bus, bool starting)
{
    auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/login1"),
                                               QStringLiteral("org.freedesktop.DBus.Mock"),
                                               QStringLiteral("EmitSignal"));
    call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
         << QVariantList{QVariant::fromValue(QDBusVariant(starting))};
    // True means the mock took the order, not that a listener has handled the signal yet.
    return bus.call(call).type() == QDBusMessage::ReplyMessage;
}

QStringList MockLogind::inhibitors(QDBusConnection& bus)
{
    const auto call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("ListInhibitors"));
    const QDBusMessage reply = bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    QStringList held;
    // Has to be const: the const overloads of `beginArray` and `beginStructure` read, the others
    // write.
    const auto list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        // Reads the fields in the order logind sends them; `uid` and `pid` are left out of the
        // result but still have to be consumed.
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        held << QStringList{what, who, why, mode}.join(QLatin1Char('|'));
    }
    list.endArray();
    return held;
}

}  // namespace skerrow::test
