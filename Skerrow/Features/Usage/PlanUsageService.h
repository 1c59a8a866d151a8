#pragma once

#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Support/Service.h"

#include <QObject>

#include <optional>

namespace skerrow {

/// The agents' plan usage from the web usage service. Fetches nothing.
class PlanUsageService : public QObject, public Service {
    Q_OBJECT

public:
    explicit PlanUsageService(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<PlanUsage>& usage() const { return m_usage; }

    bool isSuspended() const { return m_suspended; }

    const PollingPolicy& policy() const { return m_policy; }
    /// Re-plans the fetch timer.
    void setPolicy(const PollingPolicy& policy) { m_policy = policy; }

    /// Schedules by the policy's plan-usage interval and fetches.
    void start() override { m_suspended = false; }
    /// Fetches nothing until started again; the usage last read stays.
    void suspend() override { m_suspended = true; }
    void stop() override { m_suspended = true; }

signals:
    void usageChanged(const std::optional<skerrow::PlanUsage>& usage);

private:
    std::optional<PlanUsage> m_usage;
    bool m_suspended = false;
    PollingPolicy m_policy;
};

}  // namespace skerrow
