/*
 * Shows notifications from the session bus and from the notification store as activities, both
 * held to the same choice of applications and text filter. Store reads run on the global thread
 * pool and return to finish(), which feeds them to m_feed; its lastRecID is the mark the next read
 * continues from. Bus notifications wait in m_pending until burstRead() shows the last one chosen.
 * The filter's preferences are read anew each time, so a changed choice needs no restart.
 */
#include "Skerrow/Features/Notifications/NotificationMirrorService.h"

#include "Skerrow/Platform/NotificationBusMonitor.h"
#include "SkerrowKit/Features/Notifications/DesktopNotification.h"
#include "SkerrowKit/Features/Notifications/NotificationFilter.h"
#include "SkerrowKit/Features/Notifications/NotificationMirror.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThreadPool>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(mirrorLog, "com.vardel.brimlet.notificacoes")

using Kind = NotificationDatabase::Outcome::Kind;

}  // namespace

NotificationMirrorService::NotificationMirrorService(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.defaults),
      m_now(std::move(context.now)),
      m_monitor(context.monitor),
      m_database(std::move(context.database))
{
    // The reader's lines carry record ids, application ids and key names, never a title or a body.
    if (m_database && !m_database->log) {
        // A log handler given by the caller is kept. This one captures nothing, as poll() hands
        // copies of the store to worker threads that may outlive the service.
        m_database->log = [](const std::string& line) { qCInfo(mirrorLog, "%s", line.c_str()); };
    }
    // Kept in the preferences so that it lasts between runs; a missing value counts as not yet
    // shown.
    m_nudge.shown = m_preferences.boolean(AccessNudge::shownKey).value_or(false);
    m_timer.setInterval(static_cast<int>(context.pollInterval * 1000));
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NotificationMirrorService::poll);
    if (m_monitor) {
        connect(m_monitor, &NotificationBusMonitor::notified, this, &NotificationMirrorService::desktopNotified);
        connect(m_monitor, &NotificationBusMonitor::burstRead, this, &NotificationMirrorService::burstRead);
    }
}

NotificationMirrorService::~NotificationMirrorService()
{
    if (m_monitor) m_monitor->hold(this, false);
}

void NotificationMirrorService::start()
{
    // With neither a monitor nor a store, nothing below makes isStarted() true, and stop() then
    // returns early as well.
    if (isStarted()) return;
    if (m_monitor) {
        m_listening = true;
        m_monitor->hold(this, true);
        qCDebug(mirrorLog, "monitor %s", m_monitor->isRunning() ? "ligado" : "indisponível");
    }
    if (m_database) {
        m_timer.start();
        poll();
    }
}

void NotificationMirrorService::stop()
{
    if (!isStarted()) return;
    m_timer.stop();
    if (m_monitor) m_monitor->hold(this, false);
    m_listening = false;
    m_pending.reset();
    // Forgetting the mark also makes a read begun from an earlier mark stale, as finish() compares
    // the two.
    m_feed.reset();
    m_backoff = AccessBackoff(15);
    if (onActivity) onActivity(std::nullopt);
}

void NotificationMirrorService::poll()
{
    // One read at a time: a tick that falls on an unfinished read is dropped, not queued.
    if (!m_database || m_reading || !m_backoff.shouldRead()) return;
    m_reading = true;
    const std::optional<std::int64_t> after = m_feed.lastRecID;
    QPointer<NotificationMirrorService> self(this);
    NotificationDatabase database = *m_database;
    QThreadPool::globalInstance()->start([self, database = std::move(database), after] {
        NotificationDatabase::Outcome outcome = database.read(after);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, outcome = std::move(outcome), after] {
                if (self) self->finish(outcome, after);
            },
            Qt::QueuedConnection);
    });
}

void NotificationMirrorService::finish(const NotificationDatabase::Outcome& outcome, std::optional<std::int64_t> after)
{
    m_reading = false;
    // A read begun at mark 40 may end after a stop and a new start. The mark is then empty, not
    // 40, and the result is dropped rather than mixed into the fresh feed.
    if (!m_timer.isActive() || after != m_feed.lastRecID) return;
    const bool denied = outcome.kind == Kind::noAccess;
    if (m_backoff.record(denied)) {
        qCInfo(mirrorLog, "acesso ao banco de notificações: %s", denied ? "negado" : "ok");
    }
    // An unavailable store tells nothing about the permission, so the nudge keeps its state.
    if (outcome.kind != Kind::unavailable) {
        const bool show = m_nudge.update(denied);
        // Written only on a difference, not at each poll. An absent preference differs from false
        // too, so the first answer stores a value.
        if (m_preferences.boolean(AccessNudge::shownKey) != m_nudge.shown)
            m_preferences.set(AccessNudge::shownKey, m_nudge.shown);
        if (show && onAccessNudge) onAccessNudge(AccessNudge::activity(m_now()));
    }
    if (outcome.kind != Kind::read) return;
    showNewest(m_feed.ingest(outcome.items, outcome.latest, outcome.steppedOver));
}

void NotificationMirrorService::showNewest(const std::vector<MirroredNotification>& notifications)
{
    const NotificationFilter filter{
        NotificationMirror::allowedApps(m_preferences.object(NotificationMirror::appsKey)),
        NotificationMirror::filterText(m_preferences.object(NotificationMirror::filterKey))};
    // Walks from the end, where the newest stands: of A, B and C with C barred, B shows and A is
    // not looked at.
    for (auto it = notifications.rbegin(); it != notifications.rend(); ++it) {
        if (!filter.matches(*it)) continue;
        if (onActivity) onActivity(NotificationMirror::activity(*it, m_now()));
        return;
    }
    if (!notifications.empty()) {
        // Reached only when the filter barred the whole batch, so the size is the number barred.
        qCInfo(mirrorLog, "filtro barrou %lld notificação(ões)", static_cast<long long>(notifications.size()));
    }
}

void NotificationMirrorService::desktopNotified(const DesktopNotification& notification)
{
    if (!m_listening) return;
    const auto allowed = NotificationMirror::allowedApps(m_preferences.object(NotificationMirror::appsKey));
    // The number rises even for notifications turned away and is not reset by stop(), so none
    // repeats during the service's life.
    auto mirrored = notification.mirrored(++m_desktopCount, m_now(), allowed);
    if (!mirrored) return;
    const NotificationFilter filter{
        allowed, NotificationMirror::filterText(m_preferences.object(NotificationMirror::filterKey))};
    // A later match replaces an earlier one, which leaves the newest of the burst.
    if (filter.matches(*mirrored)) m_pending = std::move(mirrored);
    else ++m_passedOver;
}

void NotificationMirrorService::burstRead()
{
    // Of a burst read in one turn only the newest chosen notification shows, as of a poll of the store.
    if (m_passedOver > 0 && !m_pending) {
        // A burst with four barred and one chosen logs nothing here.
        qCInfo(mirrorLog, "filtro barrou %lld notificação(ões)", static_cast<long long>(m_passedOver));
    }
    // Reset before the early return, so each burst counts from zero.
    m_passedOver = 0;
    if (!m_pending || !m_listening) return;
    const MirroredNotification shown = std::move(*m_pending);
    // A moved-from optional still holds a value; without the reset the next burst would show its
    // emptied remains.
    m_pending.reset();
    // Never the texts: only which application.
    qCDebug(mirrorLog, "notificação mostrada app=%s", DesktopNotification::plainText(shown.bundleID).c_str());
    if (onActivity) onActivity(NotificationMirror::activity(shown, m_now()));
}

}  // namespace skerrow
