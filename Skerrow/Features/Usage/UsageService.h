#pragma once

#include "SkerrowKit/Features/Usage/UsageScanner.h"
#include "SkerrowKit/Features/Usage/UsageSummary.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

/// The local token estimate from the Claude Code transcripts. Each refresh scans on a thread of its own, reading
/// only what the transcripts gained since the last scan, and publishes the summary on the main thread.
class UsageService : public QObject {
    Q_OBJECT

public:
    static constexpr TimeInterval throttle = 20;

    /// `projectsFolder` is "<home>/.claude/projects"; `calendar` gives the user's calendar at each scan.
    UsageService(std::string projectsFolder, std::function<Date()> now, std::function<Calendar()> calendar,
                 QObject* parent = nullptr);
    ~UsageService() override;

    /// Nothing until the first scan has ended; never absent after it.
    const std::optional<UsageSummary>& summary() const { return m_summary; }
    bool isScanning() const { return m_scanning; }
    bool hasScanned() const { return m_scanned; }

    /// Starts a scan unless one runs or, without force, the last one started 20 s ago or less.
    void refresh(bool force);

signals:
    /// The summary, scanning or scanned changed.
    void changed();

private:
    void publish(const UsageSummary& summary);

    const std::function<Date()> m_now;
    const std::function<Calendar()> m_calendar;
    std::optional<UsageSummary> m_summary;
    bool m_scanning = false;
    bool m_scanned = false;
    std::optional<Date> m_lastScan;
    std::shared_ptr<UsageScanner> m_scanner;
    QThreadPool m_work;
};

}  // namespace skerrow
