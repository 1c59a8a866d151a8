#pragma once

#include <functional>

namespace skerrow {

/// Runs the program's requests for system permissions, so that the island stays open while a prompt is up.
class PermissionGate {
public:
    /// A permission request: it asks the system and calls `finished` once the answer is in.
    using Body = std::function<void(std::function<void()> finished)>;

    /// Runs `body` on a later turn of the main loop, holding the island open until it calls `finished`.
    virtual void awaitPermission(Body body) = 0;

protected:
    ~PermissionGate() = default;
};

}  // namespace skerrow
