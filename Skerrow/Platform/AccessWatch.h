#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <functional>

namespace skerrow {

/// After the user was sent to give calendar or reminders access, watches the access status for a while and
/// reports its first change, so the feature can read again without the user coming back to it. Main thread.
class AccessWatch {
public:
    /// The kind of calendar item whose access is watched.
    enum class Entity { event, reminder };

    static constexpr double interval = 2;
    /// Ten minutes of ticks, then the watch gives up.
    static constexpr int maxTicks = 300;

    /// `status` reads the current access status of an entity (on this system, the chosen calendar folder's).
    AccessWatch(Scheduling& scheduler, std::function<int(Entity)> status);
    ~AccessWatch();
    AccessWatch(const AccessWatch&) = delete;
    AccessWatch& operator=(const AccessWatch&) = delete;

    /// Replaces the running watch: `onChange` runs once, at the first tick whose status differs from the one
    /// read now.
    void start(Entity entity, std::function<void()> onChange);
    void stop();
    bool isRunning() const { return static_cast<bool>(m_timer); }

private:
    void schedule(Entity entity, int noted, int ticks, std::function<void()> onChange);

    Scheduling& m_scheduler;
    std::function<int(Entity)> m_status;
    CancelAction m_timer;
    Liveness m_alive;
};

}  // namespace skerrow
