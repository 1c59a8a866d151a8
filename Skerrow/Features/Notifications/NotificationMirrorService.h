#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string_view>

namespace skerrow {

/// The mirror of the desktop's notifications. Reads no notification.
class NotificationMirrorService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr std::string_view activityID = "notification";

    explicit NotificationMirrorService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<void(std::optional<ActivityItem>)> onActivity;
    /// The activity asking for access to the notifications' store.
    std::function<void(const ActivityItem&)> onAccessNudge;

    void start() override { m_started = true; }
    /// Stops polling and reports no item.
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
