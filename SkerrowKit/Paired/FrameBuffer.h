#pragma once

#include "SkerrowKit/Paired/Bytes.h"

#include <vector>

namespace skerrow {

/// Reassembles frames from the chunks a connection receives.
struct FrameBuffer {
    /// Bytes received and not yet consumed: at most one incomplete frame.
    Bytes data;

    /// The payloads completed by the chunk, in order; throws `WireError::oversized` at a length past the cap
    /// (frames completed earlier in the same call are dropped with it).
    std::vector<Bytes> append(const Bytes& chunk);
};

}  // namespace skerrow
