/*
 * Finds one-time codes in desktop notifications and in the messages store, and keeps at most one
 * on show until it expires, is dismissed or the service stops. Store reads run on the global
 * thread pool and return to finish() on the application's thread; notifications go straight to
 * desktopNotified(). Both feed the same tracker, and publish() copies the tracker's entry into
 * m_entry, tells the listeners and sets the expiry timer. Neither source reaches the tracker
 * before start().
 */
#include "Skerrow/Features/Notifications/MessagesCodeService.h"

#include "Skerrow/Platform/NotificationBusMonitor.h"
#include "SkerrowKit/Features/Notifications/DesktopNotification.h"
#include "SkerrowKit/Features/Notifications/MessagesPoll.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(codeLog, "com.vardel.brimlet.notificacoes")

using Kind = MessagesDatabase::Outcome::Kind;

}  // namespace

MessagesCodeService::MessagesCodeService(Context context, QObject* parent)
    : QObject(parent),
      m_now(std::move(context.now)),
      m_monitor(context.monitor),
      m_database(std::move(context.database)),
      m_copySecret(std::move(context.copySecret))
{
    // The timer counts in milliseconds, so the default of 5 s becomes 5000.
    m_timer.setInterval(static_cast<int>(context.pollInterval * 1000));
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &MessagesCodeService::tick);
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, [this] {
        if (m_tracker.expire(m_now())) publish();
    });
    if (m_monitor) connect(m_monitor, &NotificationBusMonitor::notified, this, &MessagesCodeService::desktopNotified);
}

MessagesCodeService::~MessagesCodeService()
{
    // A QPointer reads null if the monitor was destroyed first; otherwise this gives back the hold
    // start() took under the same key.
    if (m_monitor) m_monitor->hold(this, false);
}

void MessagesCodeService::start()
{
    if (m_started) return;
    m_started = true;
    if (m_monitor) m_monitor->hold(this, true);
    if (m_database) {
        m_timer.start();
        // The first read begins at once instead of one interval later.
        tick();
    }
}

void MessagesCodeService::stop()
{
    if (!m_started) return;
    m_started = false;
    m_timer.stop();
    m_expiry.stop();
    if (m_monitor) m_monitor->hold(this, false);
    m_tracker.clear();
    // With both marks gone and the access unknown, no guard in tick() delays the first read after
    // a restart. m_reading stays as it is: a read in flight clears it in finish().
    m_lastModified.reset();
    m_lastDeniedAt.reset();
    m_access = Access::unknown;
    publish();
}

QString MessagesCodeService::code() const { return m_entry ? QString::fromStdString(m_entry->code) : QString(); }

QString MessagesCodeService::accessName() const
{
    switch (m_access) {
    case Access::granted: return QStringLiteral("granted");
    case Access::denied: return QStringLiteral("denied");
    case Access::unknown: break;
    }
    return QStringLiteral("unknown");
}

void MessagesCodeService::tick()
{
    const Date now = m_now();
    if (m_tracker.expire(now)) publish();
    if (!m_database || m_reading) return;
    if (m_access == Access::denied && m_lastDeniedAt && now - *m_lastDeniedAt < MessagesPoll::noAccessRetry) return;
    // Taken before the read, so a message written while the read runs leaves the store newer than
    // this mark and a later tick reads again.
    const std::optional<Date> modified = m_database->lastModified();
    if (m_access == Access::granted && !MessagesPoll::shouldRead(m_lastModified, modified)) return;
    m_reading = true;
    ++m_readsBegun;
    QPointer<MessagesCodeService> self(this);
    // The worker gets copies of the store and the clock and merely carries the QPointer, which is
    // tested back on the application's thread; the service may be destroyed meanwhile.
    QThreadPool::globalInstance()->start([self, database = *m_database, now = m_now, modified] {
        MessagesDatabase::Outcome outcome = database.recentCodes(now());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, outcome = std::move(outcome), modified] {
                if (self) self->finish(outcome, modified);
            },
            Qt::QueuedConnection);
    });
}

void MessagesCodeService::finish(const MessagesDatabase::Outcome& outcome, std::optional<Date> modified)
{
    // Cleared ahead of every return, or tick() would never read again.
    m_reading = false;
    if (!m_timer.isActive()) return;
    switch (outcome.kind) {
    case Kind::noAccess:
        m_access = Access::denied;
        m_lastDeniedAt = m_now();
        emit changed();
        return;
    // Access and mark keep their values, so this change of the store is not taken as read.
    case Kind::unavailable: return;
    case Kind::read: break;
    }
    m_access = Access::granted;
    m_lastModified = modified;
    std::vector<OneTimeCodeTracker::Message> messages;
    for (const auto& message : outcome.messages) messages.emplace_back(message.code, message.date);
    if (m_tracker.ingest(messages, m_now())) {
        // The copied mark belonged to the previous code.
        m_copied = false;
        publish();
    } else {
        emit changed();
    }
}

void MessagesCodeService::desktopNotified(const DesktopNotification& notification)
{
    if (!m_started) return;
    // A notification is a message that came now: its title and its text, each looked at on its own.
    const std::string body = DesktopNotification::plainText(notification.body);
    std::optional<std::string> found = OneTimeCode::code(body);
    if (!found) found = OneTimeCode::code(DesktopNotification::plainText(notification.summary));
    if (!found) return;
    const Date now = m_now();
    // Each notification is a newer message than the last handled one, even within the same instant.
    const Date date = m_tracker.lastHandled ? std::max(now, *m_tracker.lastHandled + 1e-6) : now;
    // With the last handled message and the clock both at 100, the date is 100.000001. It is
    // passed as the present too, so the message does not lie in the future.
    if (m_tracker.ingest({{found, date}}, date)) {
        m_copied = false;
        publish();
    }
}

void MessagesCodeService::publish()
{
    m_entry = m_tracker.entry;
    if (!m_entry) m_copied = false;
    // The deadline of the previous entry must not outlast it.
    m_expiry.stop();
    emit changed();
    if (!m_entry) {
        if (onActivity) onActivity(std::nullopt);
        return;
    }
    // The code itself is never logged.
    qCDebug(codeLog, "código mostrado");
    if (onActivity) onActivity(OneTimeCode::activity(*m_entry));
    // Rounded up so the wait is not set short of the expiry: 1.2004 s left gives 1201 ms. An entry
    // already past its time gives 0.
    const double left = std::max(0.0, m_entry->expiresAt - m_now());
    m_expiry.start(static_cast<int>(std::ceil(left * 1000)));
}

void MessagesCodeService::copy()
{
    if (!m_entry) return;
    if (m_copySecret) m_copySecret(m_entry->code);
    m_copied = true;
    emit changed();
}

void MessagesCodeService::dismiss()
{
    m_tracker.clear();
    publish();
}

}  // namespace skerrow
