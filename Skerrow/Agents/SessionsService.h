#pragma once

#include "Skerrow/Agents/HookServer.h"
#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Agents/PermissionDecision.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Island/PollingPolicy.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The agents' sessions. Stands in for the sessions service until it arrives: it opens and closes the hook
/// socket like the real one, but reads no event, so every connection is closed without a word and the agent's
/// own prompt decides.
class SessionsService : public QObject {
    Q_OBJECT

public:
    /// Created idle; nothing is opened until `start()`.
    explicit SessionsService(UserFolders folders, QObject* parent = nullptr);
    ~SessionsService() override;

    /// Opens the hook socket; nothing when started.
    void start();
    /// Closes the hook socket and forgets every session; nothing when not started.
    void suspend();
    bool isStarted() const { return m_started; }

    const std::vector<AgentSession>& sessions() const { return m_sessions; }
    /// The waiting permission requests, oldest first.
    const std::vector<PendingPermission>& pendingPermissions() const { return m_pending; }
    const std::optional<RateLimits>& rateLimits() const { return m_rateLimits; }

    const PollingPolicy& policy() const { return m_policy; }
    /// Re-plans the pruning and discovery timers.
    void setPolicy(const PollingPolicy& policy) { m_policy = policy; }

    std::function<void(const AgentAlert&)> onAlert;

    /// The user's decision on a waiting request.
    void answer(const std::string& id, PermissionDecision decision);
    /// Re-reads the hook state of the agents' settings.
    void refreshInstalled() {}

    /// The server of the hook socket while started.
    HookServer* server() const { return m_server.get(); }

signals:
    void sessionsChanged(const std::vector<skerrow::AgentSession>& sessions);
    void pendingPermissionsChanged(const std::vector<skerrow::PendingPermission>& pending);
    void rateLimitsChanged(const std::optional<skerrow::RateLimits>& rateLimits);

private:
    UserFolders m_folders;
    bool m_started = false;
    std::unique_ptr<HookServer> m_server;
    std::vector<AgentSession> m_sessions;
    std::vector<PendingPermission> m_pending;
    std::optional<RateLimits> m_rateLimits;
    PollingPolicy m_policy;
};

}  // namespace skerrow
