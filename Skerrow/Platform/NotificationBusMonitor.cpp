/*
 * Listens on the session bus for calls to the desktop's notification server and emits their app
 * name, summary, body and desktop entry as a signal. The first holder opens two private
 * connections: one becomes a bus monitor, the other asks which process is behind a sender. A
 * socket notifier or a zero timer starts a slice of reading; dispatching passes messages through
 * the filter to the parser, which drops those from this process. When the last holder leaves or
 * the bus goes away, both connections and the sender cache are discarded.
 */
#include "Skerrow/Platform/NotificationBusMonitor.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <dbus/dbus.h>
#include <unistd.h>

#include <cstring>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(monitorLog, "com.vardel.brimlet.notificacoes")

constexpr const char* busName = "org.freedesktop.DBus";
// Milliseconds the calling thread may block for one sender look-up; the switch to monitoring gets
// four times that, 1000 ms.
constexpr int queryTimeout = 250;

/// The session bus of the environment, else the user's bus socket; never one launched on demand.
QString sessionAddress()
{
    const QString given = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!given.isEmpty()) return given;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With a runtime directory of /run/user/1000 and a socket there, the result is
    // unix:path=/run/user/1000/bus. Without the socket the address stays empty, and openBus()
    // gives up before trying to connect.
    if (!runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists()) {
        return QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
    }
    return {};
}

DBusConnection* openBus(const QString& wanted)
{
    const QString address = wanted.isEmpty() ? sessionAddress() : wanted;
    if (address.isEmpty()) return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.toUtf8().constData(), &error);
    // Registering says hello to the bus, which must come before other calls. A private connection
    // has to be closed before its last reference is dropped, hence both calls on failure.
    if (connection && !dbus_bus_register(connection, &error)) {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        connection = nullptr;
    }
    if (dbus_error_is_set(&error)) {
        qCInfo(monitorLog, "barramento indisponível: %s", error.name);
        dbus_error_free(&error);
    }
    // Losing the bus must not end the program; take() sees the Disconnected signal instead.
    if (connection) dbus_connection_set_exit_on_disconnect(connection, FALSE);
    return connection;
}

// Takes the pointer by reference to null it: a null m_monitor is what marks the monitor as
// stopped.
void release(DBusConnection*& connection)
{
    if (!connection) return;
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    connection = nullptr;
}

/// The text of a string argument, at most the kept length.
std::string text(DBusMessageIter& it)
{
    if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return {};
    const char* value = nullptr;
    dbus_message_iter_get_basic(&it, &value);
    if (!value) return {};
    return std::string(value, strnlen(value, DesktopNotification::textLimit));
}

/// The "desktop-entry" hint of the hints dictionary; every other hint (images among them) is left unread.
std::string desktopEntry(DBusMessageIter& hints)
{
    if (dbus_message_iter_get_arg_type(&hints) != DBUS_TYPE_ARRAY) return {};
    DBusMessageIter entries;
    dbus_message_iter_recurse(&hints, &entries);
    while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        // text() leaves the iterator on the key, so one step reaches the variant holding the
        // value.
        if (text(entry) == "desktop-entry" && dbus_message_iter_next(&entry) &&
            dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT) {
            DBusMessageIter value;
            dbus_message_iter_recurse(&entry, &value);
            return text(value);
        }
        dbus_message_iter_next(&entries);
    }
    return {};
}

}  // namespace

NotificationBusMonitor::NotificationBusMonitor(QString address, QObject* parent)
    : QObject(parent), m_address(std::move(address))
{
}

NotificationBusMonitor::~NotificationBusMonitor() { close(); }

// Holders form a set, so holding twice with one key needs a single release. A failed open keeps
// the holder, and the next call that leaves a holder tries again.
void NotificationBusMonitor::hold(const void* owner, bool held)
{
    if (held) m_holders.insert(owner);
    else m_holders.erase(owner);
    if (m_holders.empty()) close();
    else if (!m_monitor && !open()) close();
}

bool NotificationBusMonitor::open()
{
    m_monitor = openBus(m_address);
    m_queries = openBus(m_address);
    // A half-finished open is left for hold() to clean up with close(); otherwise a leftover
    // m_monitor would pass for running and block later attempts.
    if (!m_monitor || !m_queries) return false;

    DBusMessage* become = dbus_message_new_method_call(busName, "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus.Monitoring", "BecomeMonitor");
    const char* rule = "type='method_call',interface='org.freedesktop.Notifications',member='Notify'";
    const char** rules = &rule;
    dbus_uint32_t flags = 0;
    dbus_message_append_args(become, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &rules, 1, DBUS_TYPE_UINT32, &flags,
                             DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(m_monitor, become, queryTimeout * 4, &error);
    dbus_message_unref(become);
    if (!reply) {
        qCInfo(monitorLog, "monitor recusado: %s", error.name ? error.name : "-");
        dbus_error_free(&error);
        return false;
    }
    dbus_message_unref(reply);
    // Set before the first dispatch, so that messages already queued also reach take().
    dbus_connection_add_filter(m_monitor, reinterpret_cast<DBusHandleMessageFunction>(&NotificationBusMonitor::filter),
                               this, nullptr);
    int fd = -1;
    if (!dbus_connection_get_unix_fd(m_monitor, &fd)) return false;
    m_readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &NotificationBusMonitor::readSome);
    // What arrived with the reply is already buffered.
    QTimer::singleShot(0, this, &NotificationBusMonitor::readSome);
    return true;
}

void NotificationBusMonitor::close()
{
    // The notifier goes first, since it watches a descriptor that belongs to the monitor
    // connection.
    m_readable.reset();
    release(m_monitor);
    release(m_queries);
    // Unique names hold for one run of the bus only; a restarted bus may give the same name to
    // another process.
    m_ownSenders.clear();
}

void NotificationBusMonitor::readSome()
{
    m_readQueued = false;
    if (!m_monitor) return;
    // A zero time-out moves what is ready without waiting; false means the connection is gone.
    if (!dbus_connection_read_write(m_monitor, 0)) {
        close();
        return;
    }
    int taken = 0;
    // m_monitor is tested again on each pass because a slot of notified() may drop the last hold,
    // which closes the connection mid-loop.
    while (m_monitor && taken < sliceSize &&
           dbus_connection_get_dispatch_status(m_monitor) == DBUS_DISPATCH_DATA_REMAINS) {
        dbus_connection_dispatch(m_monitor);
        ++taken;
    }
    if (taken > 0) emit burstRead();
    // Leftover messages sit in libdbus's own queue, where the socket notifier can't see them, so
    // another turn is scheduled. With 40 queued, the turns take 16, 16 and 8.
    if (m_monitor && dbus_connection_get_dispatch_status(m_monitor) == DBUS_DISPATCH_DATA_REMAINS && !m_readQueued) {
        m_readQueued = true;
        QTimer::singleShot(0, this, &NotificationBusMonitor::readSome);
    }
}

int NotificationBusMonitor::filter(DBusConnection*, DBusMessage* message, void* self)
{
    static_cast<NotificationBusMonitor*>(self)->take(message);
    // Left unhandled, a method call would make libdbus send back an error reply, and a monitor may
    // send nothing.
    return DBUS_HANDLER_RESULT_HANDLED;
}

void NotificationBusMonitor::take(DBusMessage* message)
{
    if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected")) {
        // Closing waits for the next turn because this runs inside the dispatch of the very
        // connection to be released.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL ||
        !dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
        return;
    }
    const char* sender = dbus_message_get_sender(message);
    if (!sender || isOwnProcess(sender)) return;
    DBusMessageIter it;
    if (!dbus_message_iter_init(message, &it)) return;
    DesktopNotification notification;
    notification.appName = text(it);
    // replaces_id, app_icon: not read.
    if (!dbus_message_iter_next(&it) || !dbus_message_iter_next(&it) || !dbus_message_iter_next(&it)) return;
    notification.summary = text(it);
    if (!dbus_message_iter_next(&it)) return;
    notification.body = text(it);
    // Two steps from the body pass the actions and land on the hints. If they are absent, the
    // notification still goes out, with an empty desktop entry.
    if (dbus_message_iter_next(&it) && dbus_message_iter_next(&it)) notification.desktopEntry = desktopEntry(it);
    emit notified(notification);
}

// Asks the bus for the sender's process ID, blocking up to queryTimeout, then remembers the
// answer, so a sender's later notifications cost no call. A failed query counts as another process
// and is remembered too.
bool NotificationBusMonitor::isOwnProcess(const std::string& sender)
{
    if (const auto known = m_ownSenders.find(sender); known != m_ownSenders.end()) return known->second;
    bool own = false;
    DBusMessage* ask = dbus_message_new_method_call(busName, "/org/freedesktop/DBus", busName,
                                                    "GetConnectionUnixProcessID");
    const char* name = sender.c_str();
    dbus_message_append_args(ask, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    // Goes over m_queries, as the monitor connection can no longer send.
    if (DBusMessage* reply = dbus_connection_send_with_reply_and_block(m_queries, ask, queryTimeout, &error)) {
        dbus_uint32_t pid = 0;
        if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID)) {
            own = pid == static_cast<dbus_uint32_t>(getpid());
        }
        dbus_message_unref(reply);
    }
    dbus_error_free(&error);
    dbus_message_unref(ask);
    // A sender that cannot be told is not ours to keep out; unique names are never reused.
    if (m_ownSenders.size() > 256) m_ownSenders.clear();
    m_ownSenders[sender] = own;
    return own;
}

}  // namespace skerrow
