#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Support/Preferences.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace skerrow {

/// Where the keys of paired machines are kept: a keychain service and account. Nothing is stored there.
struct KeychainPeerKeyStore {
    std::string service;
    std::string account;
};

/// Sharing sessions with the user's other machines. It keeps the interface the sessions service drives, opens
/// nothing and receives no sessions.
class PairedService {
public:
    PairedService(KeychainPeerKeyStore store, const Preferences& preferences);

    const KeychainPeerKeyStore& store() const { return m_store; }
    bool enabled() const { return m_enabled; }

    /// Begins sharing while enabled; shares nothing.
    void start();
    /// Stops everything and reports an empty list of received sessions.
    void stop();
    /// The local sessions to offer to paired machines; offers nothing.
    void localSessionsChanged(std::span<const AgentSession> sessions);

    /// The sessions received from paired machines; called on the main thread whenever they may have changed.
    std::function<void(const std::vector<AgentSession>&)> onRemoteChange;

private:
    KeychainPeerKeyStore m_store;
    bool m_enabled = false;
};

}  // namespace skerrow
