#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Notifications/MessagesDatabase.h"
#include "SkerrowKit/Features/Notifications/OneTimeCodeTracker.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

class NotificationBusMonitor;
struct DesktopNotification;

/// Verification codes that arrived in the last two minutes: from the texts of the desktop's notifications (a
/// phone bridge's messages among them) and, where the system keeps one, from the messages store, read only when
/// it changed. The code shows as an island activity and as the open island's banner, to copy or dismiss.
class MessagesCodeService : public QObject, public Service {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the service graph")
    /// The code on show; empty when none.
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    /// "unknown", "granted" or "denied": the state of the permission to read the store.
    Q_PROPERTY(QString access READ accessName NOTIFY changed)

public:
    static constexpr std::string_view activityID = "otp";

    enum class Access { unknown, granted, denied };

    struct Context {
        std::function<Date()> now;
        /// The session bus's notifications; none where there is no bus.
        NotificationBusMonitor* monitor = nullptr;
        /// The messages store; none where the system keeps none.
        std::optional<MessagesDatabase> database = std::nullopt;
        /// Puts the code on the clipboard, marked concealed.
        std::function<void(const std::string&)> copySecret;
        double pollInterval = 5;
    };

    explicit MessagesCodeService(Context context, QObject* parent = nullptr);
    ~MessagesCodeService() override;

    std::function<void(std::optional<ActivityItem>)> onActivity;

    void start() override;
    /// Stops both timers and forgets the current code.
    void stop() override;
    bool isStarted() const { return m_started; }

    const std::optional<OneTimeCode::Entry>& entry() const { return m_entry; }
    Access access() const { return m_access; }
    QString code() const;
    bool copied() const { return m_copied; }
    QString accessName() const;
    bool isReading() const { return m_reading; }
    /// Reads of the store begun, for the tests of its cadence.
    int readsBegun() const { return m_readsBegun; }

    Q_INVOKABLE void copy();
    Q_INVOKABLE void dismiss();
    /// There is no access setting to open here: the store's access is the file's own.
    void openFullDiskAccessSettings() {}

    /// One tick of the poll.
    void tick();

signals:
    void changed();

private:
    void finish(const MessagesDatabase::Outcome& outcome, std::optional<Date> modified);
    void publish();
    void desktopNotified(const DesktopNotification& notification);

    const std::function<Date()> m_now;
    const QPointer<NotificationBusMonitor> m_monitor;
    const std::optional<MessagesDatabase> m_database;
    const std::function<void(const std::string&)> m_copySecret;
    bool m_started = false;
    QTimer m_timer;
    QTimer m_expiry;
    OneTimeCodeTracker m_tracker;
    std::optional<OneTimeCode::Entry> m_entry;
    Access m_access = Access::unknown;
    bool m_copied = false;
    std::optional<Date> m_lastModified;
    std::optional<Date> m_lastDeniedAt;
    bool m_reading = false;
    int m_readsBegun = 0;
};

}  // namespace skerrow
