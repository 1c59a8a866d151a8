#pragma once

#include "Skerrow/Features/Usage/CodexUsageService.h"
#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>

namespace skerrow {

/// Rescans the Codex usage every five minutes while the usage module is on, unless the polling policy has
/// stopped the reading or the usage glance is switched off.
class CodexUsageTimer : public QObject, public Service {
    Q_OBJECT

public:
    static constexpr double interval = 300;

    CodexUsageTimer(Scheduling& scheduler, CodexUsageService& codex, Preferences& defaults,
                    std::function<const PollingPolicy&()> policy, QObject* parent = nullptr)
        : QObject(parent), m_scheduler(scheduler), m_codex(codex), m_preferences(defaults), m_policy(std::move(policy))
    {
    }
    ~CodexUsageTimer() override { cancel(); }

    bool isRunning() const { return m_cancel.has_value(); }

    /// Starts the repeating timer, 300 s from now; nothing while it runs.
    void start() override
    {
        if (!m_cancel) schedule();
    }
    /// Ends the timer and scans once more, which clears the windows when nothing applies any longer.
    void stop() override
    {
        cancel();
        m_codex.refresh(false);
    }

private:
    void schedule()
    {
        m_cancel = m_scheduler.schedule(interval, m_liveness.guard([this] {
            schedule();
            if (m_policy().interval(PollingPolicy::Reading::codexUsage).isStopped()) return;
            if (m_preferences.boolean(UsageGlance::enabledKey) == false) return;
            m_codex.refresh(false);
        }));
    }
    void cancel()
    {
        if (m_cancel) std::exchange(m_cancel, std::nullopt).value()();
    }

    Scheduling& m_scheduler;
    CodexUsageService& m_codex;
    Preferences& m_preferences;
    std::function<const PollingPolicy&()> m_policy;
    std::optional<CancelAction> m_cancel;
    Liveness m_liveness;
};

}  // namespace skerrow
