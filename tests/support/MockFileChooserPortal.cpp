/*
 * Drives the mocked file chooser portal by blocking calls over a named bus connection of its own:
 * wait for `cameUp`, let the code under test open a chooser, then look at `calls` or `waiting` and
 * settle it with `answer`.
 */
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
    // The mock's "system" bus is the private one: it stands for the session bus here.
    : m_bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("file chooser portal test"))),
      m_mock(busAddress, QStringLiteral(SKERROW_SUPPORT_DIR "/portal_file_chooser.py"))
{
}

MockFileChooserPortal::~MockFileChooserPortal()
{
    // The mock goes first, then the connection, by the name given to `connectToBus`; left
    // registered, that name would hand the old connection to the next instance.
    m_mock.stop();
    QDBusConnection::disconnectFromBus(QStringLiteral("file chooser portal test"));
}

bool MockFileChooserPortal::cameUp() { return DBusMock::cameUp(m_bus, service); }

QJsonArray MockFileChooserPortal::calls()
{
    const QDBusReply<QString> reply = m_bus.call(
        QDBusMessage::createMethodCall(service, path, mockInterface, QStringLiteral("Calls")));
    // The mock sends its list as JSON text. A failed call gives the same empty array as no calls.
    return reply.isValid() ? QJsonDocument::fromJson(reply.value().toUtf8()).array() : QJsonArray();
}

int MockFileChooserPortal::waiting()
{
    const QDBusReply<uint> reply = m_bus.call(
        QDBusMessage::createMethodCall(service, path, mockInterface, QStringLiteral("Waiting")));
    // -1 tells a failed call from an empty queue.
    return reply.isValid() ? int(reply.value()) : -1;
}

bool MockFileChooserPortal::answer(uint code, const QStringList& uris)
{
    return DBusMock::call(m_bus, service, path, mockInterface, QStringLiteral("Answer"), {code, uris});
}

}  // namespace skerrow::test
