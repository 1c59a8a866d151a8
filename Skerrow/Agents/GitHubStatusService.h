#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <QObject>

#include <functional>
#include <vector>

namespace skerrow {

/// The pull-request and CI badges of the sessions. Reads no repository yet.
class GitHubStatusService : public QObject {
    Q_OBJECT

public:
    /// Created stopped.
    explicit GitHubStatusService(QObject* parent = nullptr) : QObject(parent) {}

    std::function<bool()> isIslandOpen;

    /// The service refreshes its badges after each change.
    void setSessions(std::vector<AgentSession> sessions)
    {
        m_sessions = std::move(sessions);
        refresh();
    }
    void refresh() {}
    void start() { m_started = true; }
    void stop() { m_started = false; }
    bool isStarted() const { return m_started; }

private:
    std::vector<AgentSession> m_sessions;
    bool m_started = false;
};

}  // namespace skerrow
