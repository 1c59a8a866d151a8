/*
 * Runs one transcript scan at a time on a low-priority worker and brings each summary back to the
 * service's own thread through a queued call. The fields are read and written only there, so they
 * need no lock.
 */
#include "Skerrow/Features/Usage/UsageService.h"

#include <QPointer>

#include <malloc.h>

#include <utility>

namespace skerrow {

UsageService::UsageService(std::string projectsFolder, std::function<Date()> now, std::function<Calendar()> calendar,
                           QObject* parent)
    : QObject(parent),
      m_now(std::move(now)),
      m_calendar(std::move(calendar)),
      m_scanner(std::make_shared<UsageScanner>(std::move(projectsFolder)))
{
    m_work.setMaxThreadCount(1);
    m_work.setThreadPriority(QThread::LowPriority);
}

// The running job still posts to this object, so it must end before the object goes.
UsageService::~UsageService() { m_work.waitForDone(); }

void UsageService::refresh(bool force)
{
    if (m_scanning) return;
    const Date now = m_now();
    // The age counts from the last scan's start: at exactly 20 s a request is dropped, at 21 s it
    // scans.
    if (!force && m_lastScan && now - *m_lastScan <= throttle) return;
    m_scanning = true;
    m_lastScan = now;
    emit changed();
    m_work.start([this, scanner = m_scanner, clock = m_now, calendar = m_calendar] {
        UsageSummary summary = UsageSummary::make(scanner->scan(clock()), clock(), calendar());
        // The scanner keeps only its records; hand back the pages its reading and the summary used.
        malloc_trim(0);
        QMetaObject::invokeMethod(
            this, [this, summary] { publish(summary); }, Qt::QueuedConnection);
    });
}

void UsageService::publish(const UsageSummary& summary)
{
    m_summary = summary;
    m_scanning = false;
    m_scanned = true;
    emit changed();
}

}  // namespace skerrow
