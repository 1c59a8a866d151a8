/*
 * Runs the BlueZ mock on a private bus and turns the tests' steps into D-Bus calls on its control
 * interfaces. Adapters, devices and connections go through the root object, battery properties
 * through the device's own object. start() has to come before the other calls, because it adds the
 * hci0 adapter that they name.
 */
#include "tests/Skerrow/Features/Bluetooth/MockBluez.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

namespace skerrow::test {
namespace {

const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString bluezMock = QStringLiteral("org.bluez.Mock");
const QString adapter = QStringLiteral("hci0");

}  // namespace

MockBluez::MockBluez(bool daemon)
    : bus(home.path()), connection(QDBusConnection::connectToBus(bus.address(), QStringLiteral("bluez-test")))
{
    if (daemon) start();
}

// Frees the process-wide name, so the next test connects to its own bus.
MockBluez::~MockBluez() { QDBusConnection::disconnectFromBus(QStringLiteral("bluez-test")); }

void MockBluez::start()
{
    daemon = std::make_unique<DBusMock>(bus.address(), QStringLiteral("bluez5"));
    ASSERT_TRUE(DBusMock::cameUp(connection, service));
    ASSERT_TRUE(DBusMock::call(connection, service, QStringLiteral("/"), bluezMock, QStringLiteral("AddAdapter"),
                               {adapter, QStringLiteral("Meu PC")}));
}

QString MockBluez::addDevice(const QString& address, const QString& name, uint classOfDevice)
{
    // ASSERT_TRUE needs a function that returns void, so EXPECT_TRUE is used here and the path is
    // returned even after a failure.
    EXPECT_TRUE(DBusMock::call(connection, service, QStringLiteral("/"), bluezMock, QStringLiteral("AddDevice"),
                               {adapter, address, name}));
    // Follows BlueZ's naming: AA:BB:CC:DD:EE:01 becomes /org/bluez/hci0/dev_AA_BB_CC_DD_EE_01.
    const QString path = QStringLiteral("/org/bluez/hci0/dev_") +
                         QString(address).replace(QLatin1Char(':'), QLatin1Char('_'));
    EXPECT_TRUE(DBusMock::set(connection, service, path, QStringLiteral("org.bluez.Device1"), QStringLiteral("Class"),
                              QVariant::fromValue(classOfDevice)));
    return path;
}

void MockBluez::connect(const QString& address, bool connected)
{
    ASSERT_TRUE(DBusMock::call(connection, service, QStringLiteral("/"), bluezMock,
                               connected ? QStringLiteral("ConnectDevice") : QStringLiteral("DisconnectDevice"),
                               {adapter, address}));
}

void MockBluez::battery(const QString& path, const QVariant& level, bool added)
{
    // A plain int such as 18 is sent as a byte, while a double keeps its type and so can play a
    // malformed charge.
    const QVariant value = level.typeId() == QMetaType::Int ? QVariant::fromValue(uchar(level.toInt())) : level;
    const QVariantMap properties{{QStringLiteral("Percentage"), value}};
    // A device's first charge needs `added`, which creates the battery interface on it; later
    // calls update that.
    ASSERT_TRUE(DBusMock::call(connection, service, path, mockInterface,
                               added ? QStringLiteral("AddProperties") : QStringLiteral("UpdateProperties"),
                               {QStringLiteral("org.bluez.Battery1"), properties}));
}

}  // namespace skerrow::test
