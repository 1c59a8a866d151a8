#pragma once

#include "Skerrow/Platform/BluezDevices.h"
#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Features/Bluetooth/AccessoryBattery.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Low-battery notices of Bluetooth accessories. On exactly while the Bluetooth notices are; it reads the
/// levels the Bluetooth daemon publishes when they change, never on a timer, and not while the island's polling
/// policy says to pause (it looks again as soon as the pause ends).
class AccessoryBatteryService : public QObject {
    Q_OBJECT

public:
    struct Context {
        Preferences& defaults;
        std::function<Date()> now;
        QDBusConnection bus;
    };

    explicit AccessoryBatteryService(Context context, QObject* parent = nullptr);

    std::function<void(const std::string& id, std::optional<ActivityItem>)> onActivity;

    const PollingPolicy& policy() const { return m_policy; }
    /// A change that ends a pause looks at the levels at once while the service is on.
    void setPolicy(const PollingPolicy& policy);
    /// Switches on or off with the Bluetooth notices.
    void refresh();
    bool isOn() const { return m_devices.watching(); }
    /// On, with the daemon's devices read.
    bool isFollowing() const { return m_devices.loaded(); }

    /// The levels the service knows now, lowest first.
    std::vector<AccessoryReading> levels() const;
    /// The accessories' levels, lowest first: one per identity (the address, else the name).
    static std::vector<AccessoryReading> readings(const std::vector<BluezDevice>& devices);
    /// The levels now, waiting on the bus: for a worker thread (the system card's).
    static std::vector<AccessoryReading> read(const QDBusConnection& bus);

private:
    void check();

    Preferences& m_preferences;
    std::function<Date()> m_now;
    BluezDevices m_devices;
    AccessoryBatteryAlerts m_alerts;
    PollingPolicy m_policy;
};

}  // namespace skerrow
