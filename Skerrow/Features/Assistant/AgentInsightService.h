#pragma once

#include "SkerrowKit/Agents/AgentSession.h"

#include <QObject>

#include <optional>
#include <string>

namespace skerrow {

class SessionsService;

/// Summaries of sessions and explanations of requests through the on-device model, which Linux does not have.
class AgentInsightService : public QObject {
    Q_OBJECT

public:
    explicit AgentInsightService(QObject* parent = nullptr) : QObject(parent) {}

    /// Follows the sessions and waiting requests of the sessions service.
    void start(SessionsService& sessions) { m_sessions = &sessions; }

    /// The one-line summary of a session; never one here, where no on-device model runs.
    std::optional<std::string> summary(const AgentSession&) const { return std::nullopt; }

    /// False keeps a preview's service from doing live work.
    bool isLive() const { return m_live; }
    void setLive(bool live) { m_live = live; }

private:
    SessionsService* m_sessions = nullptr;
    bool m_live = true;
};

}  // namespace skerrow
