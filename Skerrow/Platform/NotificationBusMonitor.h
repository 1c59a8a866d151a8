#pragma once

#include "SkerrowKit/Features/Notifications/DesktopNotification.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QSocketNotifier;
struct DBusConnection;
struct DBusMessage;

namespace skerrow {

/// The notifications other programs send to the desktop's notification server, seen as a monitor of the session
/// bus: a connection of its own that only listens (it may send nothing once it monitors) and is read only when
/// the bus has something for it. The program's own notifications are left out, by the process behind the sender.
class NotificationBusMonitor : public QObject {
    Q_OBJECT

public:
    /// `address` of the bus; empty is the session bus of the environment.
    explicit NotificationBusMonitor(QString address = {}, QObject* parent = nullptr);
    ~NotificationBusMonitor() override;

    /// Runs while anyone holds it; `owner` is only a key.
    void hold(const void* owner, bool held);
    bool isRunning() const { return m_monitor != nullptr; }

    /// Messages read per turn of the event loop, so that a burst never holds the main thread long.
    static constexpr int sliceSize = 16;

signals:
    /// One notification of another process; the sender is its bus name.
    void notified(const skerrow::DesktopNotification& notification);
    /// The end of one turn's reading, after one or more `notified`.
    void burstRead();

private:
    bool open();
    void close();
    void readSome();
    void take(DBusMessage* message);
    bool isOwnProcess(const std::string& sender);
    static int filter(DBusConnection* connection, DBusMessage* message, void* self);

    QString m_address;
    std::set<const void*> m_holders;
    DBusConnection* m_monitor = nullptr;
    /// A plain connection beside the monitor, for asking which process is behind a sender.
    DBusConnection* m_queries = nullptr;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::map<std::string, bool> m_ownSenders;
    bool m_readQueued = false;
};

}  // namespace skerrow
