#pragma once

#include "SkerrowKit/Island/ActivityItem.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string_view>

namespace skerrow {

/// Badges of other applications. Linux has no badge tool, so nothing ever shows.
class AppBadgeService : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view activityID = "appBadge";

    explicit AppBadgeService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(std::optional<ActivityItem>)> onActivity;

    void start() { m_started = true; }
    /// Stops polling, forgets the badges and reports no item.
    void stop()
    {
        m_started = false;
        if (onActivity) onActivity(std::nullopt);
    }
    bool isStarted() const { return m_started; }

private:
    bool m_started = false;
};

}  // namespace skerrow
