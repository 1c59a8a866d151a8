#pragma once

#include "Skerrow/Platform/BluezDevices.h"
#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Bluetooth/BluetoothNotices.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace skerrow {

/// Connect and disconnect notices of Bluetooth devices, from the Bluetooth daemon's signals. On while the
/// preference "bluetoothEnabled" is; devices already connected when it starts (or when the daemon comes back)
/// are not announced, but their later disconnection is.
class BluetoothService : public QObject {
    Q_OBJECT

public:
    /// Seconds after the devices are first read in which the devices connected then are not announced.
    static constexpr double baselineWindow = 5;
    /// Past the settle time, so the due notices are surely due when the delivery runs.
    static constexpr double deliveryMargin = 0.05;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> now;
        QDBusConnection bus;
    };

    explicit BluetoothService(Context context, QObject* parent = nullptr);
    ~BluetoothService() override;

    /// An item is shown under its id; none removes that id.
    std::function<void(const std::string& id, std::optional<ActivityItem>)> onActivity;

    /// The preference switch, stored as a truth value; off otherwise.
    static bool enabled(const Preferences& defaults);
    /// Follows the devices or stops, as the switch says.
    void refresh();
    bool isOn() const { return m_devices.watching(); }
    /// On, with the daemon's devices read.
    bool isFollowing() const { return m_devices.loaded(); }

private:
    void loaded();
    void changed(const std::optional<BluezDevice>& before, const std::optional<BluezDevice>& after);
    void connected(const BluezDevice& device);
    void disconnected(const BluezDevice& device);
    void record(const BluezDevice& device, bool connected);
    void schedule();
    void deliver();

    Preferences& m_preferences;
    Scheduling& m_scheduler;
    std::function<Date()> m_now;
    BluezDevices m_devices;
    BluetoothNotices m_notices;
    CancelAction m_flush;
    Liveness m_alive;
    /// Devices seen connecting, whose disconnection is announced.
    std::set<std::string> m_registered;
    std::set<std::string> m_baseline;
    Date m_baselineUntil;
    std::set<std::string> m_posted;
};

}  // namespace skerrow
