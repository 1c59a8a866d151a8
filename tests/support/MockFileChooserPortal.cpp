#include "tests/support/MockFileChooserPortal.h"

#include "tests/support/DBusMock.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QJsonDocument>

namespace skerrow::test {
namespace {

const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

}  // namespace

MockFileChooserPortal::MockFileChooserPortal(const QString& busAddress)
    : m_bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("file chooser portal test")))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The mock's "system" bus is the private one: it stands for the session bus here.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's own interpreter has the D-Bus bindings dbusmock needs.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                     QStringLiteral("--template"), QStringLiteral(SKERROW_SUPPORT_DIR "/portal_file_chooser.py")});
}

MockFileChooserPortal::~MockFileChooserPortal()
{
    m_process.kill();
    m_process.waitForFinished();
    QDBusConnection::disconnectFromBus(QStringLiteral("file chooser portal test"));
}

bool MockFileChooserPortal::cameUp() { return DBusMock::cameUp(m_bus, service); }

QJsonArray MockFileChooserPortal::calls()
{
    const QDBusReply<QString> reply = m_bus.call(
        QDBusMessage::createMethodCall(service, path, mockInterface, QStringLiteral("Calls")));
    return reply.isValid() ? QJsonDocument::fromJson(reply.value().toUtf8()).array() : QJsonArray();
}

int MockFileChooserPortal::waiting()
{
    const QDBusReply<uint> reply = m_bus.call(
        QDBusMessage::createMethodCall(service, path, mockInterface, QStringLiteral("Waiting")));
    return reply.isValid() ? int(reply.value()) : -1;
}

bool MockFileChooserPortal::answer(uint code, const QStringList& uris)
{
    return DBusMock::call(m_bus, service, path, mockInterface, QStringLiteral("Answer"), {code, uris});
}

}  // namespace skerrow::test
