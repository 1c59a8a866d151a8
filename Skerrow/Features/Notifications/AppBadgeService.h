#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Notifications/AppBadgeState.h"
#include "SkerrowKit/Support/Service.h"

#include <QDBusConnection>
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QDBusMessage;
class QDBusServiceWatcher;

namespace skerrow {

/// Badges of watched applications, from the counts they announce for their launcher entries on the session bus
/// (any program may announce one, so a count is only a bounded whole number, and goes when its sender does).
class AppBadgeService : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr std::string_view activityID = "appBadge";

    struct Context {
        QDBusConnection bus = QDBusConnection::sessionBus();
        /// Desktop ids of the watched applications, in display order.
        std::vector<std::string> watched;
        /// An application's display name by its desktop id, asked once per run; the id stands in without one.
        std::function<std::optional<std::string>(const std::string&)> name = {};
    };

    explicit AppBadgeService(Context context, QObject* parent = nullptr);
    ~AppBadgeService() override;

    std::function<void(std::optional<ActivityItem>)> onActivity;

    void start() override;
    /// Stops listening, forgets the badges and reports no item.
    void stop() override;
    bool isStarted() const { return m_started; }
    /// Watches these applications from now on: the badges of those no longer watched go, and the item with them.
    void setWatched(std::vector<std::string> watched);
    const AppBadgeState& state() const { return m_state; }

private slots:
    void launcherUpdated(const QDBusMessage& message);

private:
    void senderGone(const QString& sender);
    void changed(bool didChange);
    std::optional<std::string> nameOf(const std::string& id);

    QDBusConnection m_bus;
    std::vector<std::string> m_watched;
    const std::function<std::optional<std::string>(const std::string&)> m_name;
    bool m_started = false;
    AppBadgeState m_state;
    /// Which sender set which badge, so that a program that quits takes its badges along.
    std::map<QString, std::set<std::string>> m_senders;
    struct Announced {
        std::int64_t count = 0;
        bool visible = false;
    };
    std::map<std::string, Announced> m_announced;
    std::map<std::string, std::optional<std::string>> m_names;
    QDBusServiceWatcher* m_watcher = nullptr;
};

}  // namespace skerrow
