#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Activity/PollingPolicy.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// Battery levels of connected accessories. Reads no accessory, so it never has a timer.
class AccessoryBatteryService : public QObject {
    Q_OBJECT

public:
    /// Created with no callback, no timer and an all-false policy.
    explicit AccessoryBatteryService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(const std::string& id, std::optional<ActivityItem>)> onActivity;

    const PollingPolicy& policy() const { return m_policy; }
    /// A change that resumes a stopped reading checks at once while the timer exists.
    void setPolicy(const PollingPolicy& policy)
    {
        const PollingPolicy old = m_policy;
        m_policy = policy;
        if (policy != old && old.interval(PollingPolicy::Reading::accessoryBattery).isStopped() && m_hasTimer) check();
    }

    void refresh() {}
    /// Reads the accessories' batteries now.
    void check() {}

private:
    PollingPolicy m_policy;
    bool m_hasTimer = false;
};

}  // namespace skerrow
