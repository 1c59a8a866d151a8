#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Activity/PollingPolicy.h"

#include <QObject>

#include <functional>
#include <optional>

namespace skerrow {

/// The weather of the user's city. Asks no forecast service.
class WeatherService : public QObject {
    Q_OBJECT

public:
    explicit WeatherService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(std::optional<ActivityItem>)> onActivity;

    /// Re-reads the settings and the city, restarts its timer or stops.
    void refresh() {}

    const PollingPolicy& policy() const { return m_policy; }
    void setPolicy(const PollingPolicy& policy) { m_policy = policy; }

private:
    PollingPolicy m_policy;
};

}  // namespace skerrow
