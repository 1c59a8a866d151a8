#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Notifications/AccessBackoff.h"
#include "SkerrowKit/Features/Notifications/AccessNudge.h"
#include "SkerrowKit/Features/Notifications/NotificationDatabase.h"
#include "SkerrowKit/Features/Notifications/NotificationFeed.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <string_view>

namespace skerrow {

class NotificationBusMonitor;
class Preferences;
struct DesktopNotification;

/// Shows the newest notification of a chosen application in the closed island for six seconds, as a card. The
/// notifications come from the desktop's notification server, watched on the session bus, and, where the
/// system keeps one, from the notification centre's store, polled every two seconds.
class NotificationMirrorService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr std::string_view activityID = "notification";

    struct Context {
        Preferences& defaults;
        std::function<Date()> now;
        /// The session bus's notifications; none where there is no bus.
        NotificationBusMonitor* monitor = nullptr;
        /// The notification centre's store; none where the system keeps none.
        std::optional<NotificationDatabase> database = std::nullopt;
        /// Seconds between two reads of the store.
        double pollInterval = 2;
    };

    explicit NotificationMirrorService(Context context, QObject* parent = nullptr);
    ~NotificationMirrorService() override;

    std::function<void(std::optional<ActivityItem>)> onActivity;
    /// The activity asking for access to the notifications' store.
    std::function<void(const ActivityItem&)> onAccessNudge;

    void start() override;
    /// Stops reading, forgets the mark and reports no item.
    void stop() override;
    bool isStarted() const { return m_timer.isActive() || m_listening; }

    /// One tick of the store's poll.
    void poll();
    bool isReading() const { return m_reading; }
    const NotificationFeed& feed() const { return m_feed; }

private:
    void finish(const NotificationDatabase::Outcome& outcome, std::optional<std::int64_t> after);
    void showNewest(const std::vector<MirroredNotification>& notifications);
    void desktopNotified(const DesktopNotification& notification);
    void burstRead();

    Preferences& m_preferences;
    const std::function<Date()> m_now;
    const QPointer<NotificationBusMonitor> m_monitor;
    std::optional<NotificationDatabase> m_database;
    QTimer m_timer;
    bool m_listening = false;
    bool m_reading = false;
    NotificationFeed m_feed;
    AccessBackoff m_backoff{15};
    AccessNudge m_nudge;
    /// The desktop's notifications numbered as they come, and the newest chosen one of the burst being read.
    std::int64_t m_desktopCount = 0;
    std::optional<MirroredNotification> m_pending;
    std::size_t m_passedOver = 0;
};

}  // namespace skerrow
