#pragma once

#include "SkerrowKit/Agents/PendingPermission.h"

#include <vector>

namespace skerrow {

/// Tells the user's phone about a permission request left waiting. Placeholder for the phone push work: it
/// takes its ticks and sends nothing.
class PhonePushService {
public:
    /// The one instance of the process.
    static PhonePushService& shared();

    /// The periodic entry point with the requests still waiting (an empty list on the tick that emptied them).
    void tick(const std::vector<PendingPermission>& pending);
};

}  // namespace skerrow
