#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QVariantList>

namespace skerrow::test {

/// One of python3-dbusmock's templates ("upower", "bluez5", …) on a private system bus, stopped when it goes, or
/// earlier by `stop`, as a daemon that goes away.
class DBusMock {
public:
    DBusMock(const QString& busAddress, const QString& templateName);
    ~DBusMock();
    DBusMock(const DBusMock&) = delete;
    DBusMock& operator=(const DBusMock&) = delete;

    void stop();
    /// Waits until `service` has an owner on the bus.
    static bool cameUp(QDBusConnection& bus, const QString& service);
    /// Calls a method and waits for its answer; false on an error answer.
    static bool call(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                     const QString& method, const QVariantList& arguments = {});
    /// Sets a property through the standard interface, which the mock announces with PropertiesChanged.
    static bool set(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                    const QString& name, const QVariant& value);

private:
    QProcess m_process;
};

}  // namespace skerrow::test
