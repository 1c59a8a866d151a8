#pragma once

#include "Skerrow/Platform/UPowerBattery.h"
#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Battery/BatteryTracker.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>

namespace skerrow {

/// The internal battery's level and notices, woken by the power daemon's signals: it never polls. A machine
/// without a battery (or without the daemon) never starts watching and reports nothing.
class BatteryService : public QObject, public Service {
    Q_OBJECT

public:
    struct Context {
        Preferences& defaults;
        QDBusConnection bus;
    };

    explicit BatteryService(Context context, QObject* parent = nullptr);

    std::function<void(const BatteryTracker::Event&)> onEvent;
    std::function<void(std::optional<ActivityItem>)> onLevel;

    /// Watches the power sources when the machine has a battery; nothing when already watching.
    void start() override;
    /// Stops watching and removes the level; the tracker keeps what it knew.
    void stop() override;
    /// Reads the battery and the settings once and reports.
    void refresh();
    bool isWatching() const { return m_source.watching(); }

    /// The settings as stored now.
    static BatterySettings settings(const Preferences& defaults);

private:
    /// Reads one at a time: a change during a read asks for one more afterwards, so reports stay in order.
    void read();
    void report(const std::optional<BatteryReading>& reading);

    Preferences& m_preferences;
    UPowerBattery m_source;
    BatteryTracker m_tracker;
    bool m_starting = false;
    bool m_reading = false;
    bool m_again = false;
    /// Each stop makes the reads in flight stale.
    int m_generation = 0;
};

}  // namespace skerrow
