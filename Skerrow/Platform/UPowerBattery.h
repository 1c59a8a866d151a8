#pragma once

#include "SkerrowKit/Features/Battery/BatteryReading.h"

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace skerrow {

/// The internal battery as UPower tells it on the system bus. Every call is asynchronous, so nothing here waits
/// on the bus; answers come back on the thread that asked. Without a bus, a daemon or a battery, a read answers
/// nothing and nothing else happens.
class UPowerBattery : public QObject {
    Q_OBJECT

public:
    static inline const QString service = QStringLiteral("org.freedesktop.UPower");

    explicit UPowerBattery(QDBusConnection bus, QObject* parent = nullptr);
    ~UPowerBattery() override;

    /// The first present battery that powers the machine, in the daemon's order; the machine is on mains power
    /// unless the daemon says it runs on battery.
    void read(std::function<void(std::optional<BatteryReading>)> done);
    /// Emits `changed` on every change of the power sources: their properties, devices that come and go, and the
    /// daemon itself going or coming back. Signals are taken only from the owner of the daemon's name.
    void watch();
    void unwatch();
    bool watching() const { return m_watching; }

signals:
    void changed();

private slots:
    void signalled();

private:
    struct Read;
    void readDevices(std::shared_ptr<Read> read);
    void readPower(std::shared_ptr<Read> read);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_watching = false;
};

}  // namespace skerrow
