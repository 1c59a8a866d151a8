#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string_view>

namespace skerrow {

/// Badges of other applications. Linux has no badge tool, so nothing ever shows.
class AppBadgeService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr std::string_view activityID = "appBadge";

    explicit AppBadgeService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(std::optional<ActivityItem>)> onActivity;

    void start() override { m_started = true; }
    /// Stops polling, forgets the badges and reports no item.
    void stop() override
    {
        m_started = false;
        if (onActivity) onActivity(std::nullopt);
    }
    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
};

}  // namespace skerrow
