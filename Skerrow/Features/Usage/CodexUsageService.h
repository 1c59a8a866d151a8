#pragma once

#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>

#include <optional>
#include <vector>

namespace skerrow {

/// Codex usage from its local logs. Scans nothing.
class CodexUsageService : public QObject {
    Q_OBJECT

public:
    explicit CodexUsageService(QObject* parent = nullptr) : QObject(parent) {}

    const std::vector<PlanUsage::Window>& windows() const { return m_windows; }
    const std::optional<Date>& lastScan() const { return m_lastScan; }

    /// Re-reads whether Codex usage applies, then scans; clears the windows when nothing applies.
    void refresh(bool force) { (void)force; }

signals:
    void windowsChanged(const std::vector<skerrow::PlanUsage::Window>& windows);

private:
    std::vector<PlanUsage::Window> m_windows;
    std::optional<Date> m_lastScan;
};

}  // namespace skerrow
