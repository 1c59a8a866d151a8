#pragma once

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Paired/RemoteSessionDTO.h"
#include "SkerrowKit/Support/Date.h"

#include <map>
#include <string>
#include <vector>

namespace skerrow {

/// The last snapshot of each paired machine, counted for 30 seconds after it arrived.
class RemoteSessionStore {
public:
    void update(const std::string& peerID, const std::string& name, std::vector<RemoteSessionDTO> sessions, Date now);
    void remove(const std::string& peerID);
    void expire(Date now);
    bool isLive(const std::string& peerID, Date now) const;
    /// Every recent session as an agent session, machine by machine in id order; read-only stand-ins that carry
    /// the machine's name as their remote host.
    std::vector<AgentSession> sessions(Date now) const;

    bool operator==(const RemoteSessionStore&) const = default;

private:
    struct Entry {
        std::string name;
        std::vector<RemoteSessionDTO> sessions;
        Date receivedAt;
        bool operator==(const Entry&) const = default;
    };
    static bool live(const Entry& entry, Date now);
    std::map<std::string, Entry> m_entries;
};

}  // namespace skerrow
