/*
 * Keeps a snapshot of the downloads in one folder up to date. The folder watch, the opening of the
 * card and a timer all end in refresh, which scans on a worker thread and hands the result back to
 * apply through the event loop. apply stores and announces the snapshot, feeds the duration
 * tracker and decides whether the timer goes on. When the folder cannot be watched, a retry is
 * booked until a watch takes; start has to come first for any watching.
 */
#include "Skerrow/Features/Downloads/DownloadsService.h"

#include "Skerrow/Platform/FolderWatch.h"
#include "SkerrowKit/Features/Downloads/DownloadScan.h"
#include "SkerrowKit/Features/Downloads/DownloadsFolder.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThread>

namespace skerrow {
namespace {
// What the watch sees, for the end-to-end tests; names of files are not logged.
Q_LOGGING_CATEGORY(downloadsLog, "com.vardel.brimlet.downloads", QtInfoMsg)
}  // namespace

DownloadsService::DownloadsService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    // One thread means that scans never overlap and their results reach apply in the order they
    // were asked for.
    m_queue.setMaxThreadCount(1);
    m_queue.setThreadPriority(QThread::LowPriority);
}

DownloadsService::~DownloadsService()
{
    if (m_tick) m_tick();
    if (m_retry) m_retry();
    m_queue.clear();
    // A running scan still uses this object as the target of its result, so it has to end before
    // the object goes; those not yet begun were dropped by clear.
    m_queue.waitForDone();
}

std::string DownloadsService::folder() const
{
    const auto chosen = m_context.defaults.string(DownloadsFolder::key);
    // An empty preference counts as none chosen.
    if (chosen && !chosen->empty()) return *chosen;
    return m_context.userDownloads;
}

void DownloadsService::start()
{
    if (m_started) return;
    m_started = true;
    // Holds the stored preference, not the resolved folder, because folderPreferenceChanged
    // compares it with the stored value.
    m_lastPath = m_context.defaults.string(DownloadsFolder::key);
    rewatch();
}

void DownloadsService::setOpen(bool open)
{
    m_open = open;
    if (!open) {
        if (m_tick) m_tick();
        m_tick = {};
        return;
    }
    // rewatch ends in a scan of its own, so either branch refreshes; apply then starts the timer
    // if something is downloading.
    if (m_started && !m_watch) rewatch();
    else refresh();
}

void DownloadsService::folderPreferenceChanged()
{
    if (!m_started) return;
    const auto path = m_context.defaults.string(DownloadsFolder::key);
    if (path == m_lastPath) return;
    m_lastPath = path;
    rewatch();
}

void DownloadsService::rewatch()
{
    stopWatch();
    if (m_retry) m_retry();
    m_retry = {};
    const std::string path = folder();
    // Set before the attempt, so scans read this folder even when it cannot be watched.
    m_watched = path;
    auto watch = m_context.makeWatch();
    if (const FileError error = watch->watch(path); error) {
        qCDebug(downloadsLog, "downloads: sem vigia (%s), de novo em %g s", error.message.c_str(), retryAfter);
        scheduleRetry();
    } else {
        connect(watch.get(), &FolderWatch::changed, this, &DownloadsService::refresh);
        connect(watch.get(), &FolderWatch::gone, this, [this] {
            qCDebug(downloadsLog, "downloads: a pasta sumiu");
            stopWatch();
            scheduleRetry();
            refresh();
        });
        m_watch = std::move(watch);
        qCDebug(downloadsLog, "downloads: vigiando");
    }
    // Runs after the watch is in place, so entries that changed while it was being set up are
    // still seen.
    refresh();
}

void DownloadsService::stopWatch()
{
    // The watch may be the one reporting right now: it goes once its report is over, and says nothing more.
    if (!m_watch) return;
    m_watch->disconnect(this);
    m_watch.release()->deleteLater();
}

void DownloadsService::scheduleRetry()
{
    if (m_retry) m_retry();
    m_retry = m_context.scheduler.schedule(retryAfter, m_alive.guard([this] {
        // Cleared first, since this retry has fired and rewatch would otherwise cancel it. If the
        // watch fails again, rewatch books the next one.
        m_retry = {};
        rewatch();
    }));
}

void DownloadsService::refresh()
{
    const std::string path = m_watched.value_or(folder());
    const std::uint64_t request = ++*m_latestScan;
    QPointer<DownloadsService> self(this);
    // All the scan needs is copied here on the calling thread, so the worker reads no members. If
    // requests 5, 6 and 7 queue up behind a running 4, then 5 and 6 return at once and only 7
    // scans.
    m_queue.start([self, request, latest = m_latestScan, path, now = m_context.now(), finishing = m_durations.names()] {
        // A later request scans the folder as it is by then; this one would only be older news.
        if (latest->load() != request) return;
        DownloadSnapshot snapshot = DownloadScan::scan(path, now, finishing);
        QMetaObject::invokeMethod(
            self,
            [self, snapshot = std::move(snapshot)]() mutable {
                if (self) self->apply(std::move(snapshot));
            },
            Qt::QueuedConnection);
    });
}

void DownloadsService::apply(DownloadSnapshot snapshot)
{
    if (snapshot != m_snapshot) {
        m_snapshot = std::move(snapshot);
        qCDebug(downloadsLog, "downloads: %zu em andamento, pronto: %d", m_snapshot.active.size(),
                m_snapshot.ready.has_value());
        emit snapshotChanged();
    }
    // Asked even when the snapshot is unchanged, with the current time.
    if (auto notice = m_durations.update(m_snapshot, m_context.now())) {
        qCDebug(downloadsLog, "downloads: aviso \"%s\"", notice->title.c_str());
        if (onNotice) onNotice(*notice);
    }
    if (m_open && !m_snapshot.active.empty()) {
        // A pending tick is left to run: restarting it at each scan would put it off for as long
        // as the folder keeps changing.
        if (!m_tick) m_tick = m_context.scheduler.schedule(refreshInterval, m_alive.guard([this] { tick(); }));
    } else if (m_tick) {
        m_tick();
        m_tick = {};
    }
}

void DownloadsService::tick()
{
    // Booked before the scan; if the result shows nothing downloading any more, apply cancels it.
    m_tick = m_context.scheduler.schedule(refreshInterval, m_alive.guard([this] { tick(); }));
    refresh();
}

}  // namespace skerrow
