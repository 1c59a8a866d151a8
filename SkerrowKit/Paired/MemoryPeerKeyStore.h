#pragma once

#include "SkerrowKit/Paired/PeerKeyStore.h"

#include <mutex>

namespace skerrow {

/// Paired peers kept for the life of the object; never throws.
class MemoryPeerKeyStore : public PeerKeyStore {
public:
    MemoryPeerKeyStore() = default;
    explicit MemoryPeerKeyStore(std::vector<PairedPeer> peers) : m_peers(std::move(peers)) {}

    std::vector<PairedPeer> load() override
    {
        std::lock_guard lock(m_lock);
        return m_peers;
    }
    void save(const std::vector<PairedPeer>& peers) override
    {
        std::lock_guard lock(m_lock);
        m_peers = peers;
    }

private:
    std::mutex m_lock;
    std::vector<PairedPeer> m_peers;
};

}  // namespace skerrow
