#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Notifications/BatteryTracker.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>

namespace skerrow {

/// The internal battery's level and notices. Reads no power source, as on a machine without a battery.
class BatteryService : public QObject, public Service {
    Q_OBJECT

public:
    /// Created with both callbacks absent.
    explicit BatteryService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(const BatteryTracker::Event&)> onEvent;
    std::function<void(std::optional<ActivityItem>)> onLevel;

    /// Follows the power source; nothing when started or without an internal battery.
    void start() override {}
    /// Stops following it and reports no level.
    void stop() override
    {
        if (onLevel) onLevel(std::nullopt);
    }
    /// Re-reads the battery settings and level.
    void refresh() {}
};

}  // namespace skerrow
