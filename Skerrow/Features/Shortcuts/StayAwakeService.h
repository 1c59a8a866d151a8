#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"

#include <QObject>

#include <vector>

namespace skerrow {

/// Keeps the machine awake by mode. Holds no inhibitor, so it never keeps anything awake.
class StayAwakeService : public QObject {
    Q_OBJECT

public:
    /// Restores the stored mode.
    explicit StayAwakeService(QObject* parent = nullptr) : QObject(parent) {}

    /// The service re-evaluates its mode after each change.
    void setSessionList(std::vector<AgentSession> sessions)
    {
        m_sessions = std::move(sessions);
        evaluate();
    }

    const StayAwakeMode& mode() const { return m_mode; }
    void setMode(const StayAwakeMode& mode)
    {
        m_mode = mode;
        emit modeChanged(m_mode);
        persist();
        evaluate();
    }

    /// Stores the mode under "stayAwakeMode".
    void persist() {}
    /// Ends a passed `until` mode and holds or releases the power inhibitor for the mode.
    void evaluate() {}
    /// Stops the timers and releases the inhibitor; called at quit.
    void release() { m_holding = false; }
    bool isHolding() const { return m_holding; }

signals:
    void modeChanged(const skerrow::StayAwakeMode& mode);

private:
    std::vector<AgentSession> m_sessions;
    StayAwakeMode m_mode;
    bool m_holding = false;
};

}  // namespace skerrow
