#pragma once

#include "SkerrowKit/Paired/PairedPeer.h"

#include <vector>

namespace skerrow {

/// Where the paired machines and their keys are kept. Both operations may throw; callable from any thread.
class PeerKeyStore {
public:
    virtual ~PeerKeyStore() = default;
    virtual std::vector<PairedPeer> load() = 0;
    /// Replaces every stored peer with the list.
    virtual void save(const std::vector<PairedPeer>& peers) = 0;
};

}  // namespace skerrow
