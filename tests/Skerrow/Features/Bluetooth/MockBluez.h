#pragma once

#include "tests/support/DBusMock.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

namespace skerrow::test {

/// The Bluetooth daemon's mock on a private system bus, with one adapter, driven as the tests need.
struct MockBluez {
    static inline const QString service = QStringLiteral("org.bluez");

    /// Without `daemon`, the bus has no Bluetooth daemon.
    explicit MockBluez(bool daemon = true);
    ~MockBluez();

    void start();
    /// Adds a device of that class, not connected; returns its object path.
    QString addDevice(const QString& address, const QString& name, uint classOfDevice);
    void connect(const QString& address, bool connected);
    /// Gives the device a battery, or changes its level; `level` goes as the daemon's byte unless it is a
    /// variant of another type.
    void battery(const QString& path, const QVariant& level, bool added = false);

    TempHome home;
    PrivateBus bus;
    QDBusConnection connection;
    std::unique_ptr<DBusMock> daemon;
};

}  // namespace skerrow::test
