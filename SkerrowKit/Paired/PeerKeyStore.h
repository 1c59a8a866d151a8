#pragma once

#include "SkerrowKit/Paired/PairedPeer.h"

#include <functional>
#include <mutex>
#include <vector>

namespace skerrow {

/// Where the paired machines and their keys are kept. Both operations may throw; callable from any thread.
class PeerKeyStore {
public:
    virtual ~PeerKeyStore() = default;
    virtual std::vector<PairedPeer> load() = 0;
    /// Replaces every stored peer with the list.
    virtual void save(const std::vector<PairedPeer>& peers) = 0;

    /// Reads the list, lets `edit` change it and writes it back, with no other change through this store in
    /// between: the host, the viewer and the settings edit the one list from threads of their own, and two
    /// bare load-then-save runs would lose one edit. Returns the list written; throws what load and save throw.
    std::vector<PairedPeer> change(const std::function<void(std::vector<PairedPeer>&)>& edit)
    {
        std::lock_guard lock(m_changing);
        auto peers = load();
        edit(peers);
        save(peers);
        return peers;
    }

private:
    std::mutex m_changing;
};

}  // namespace skerrow
