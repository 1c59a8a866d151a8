#pragma once

#include "Skerrow/Agents/HookServer.h"
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace skerrow {

/// What the hook socket's thread hands to the main thread, kept in arrival order until the main thread takes it in
/// turns. The main thread is woken once for a run of arrivals, not once for each, and between two turns it serves
/// everything else it has to do (a quit first of all). Bounded: once it holds `maxItems` arrivals or `maxBytes` of
/// their messages it is full, and the server takes no new connection until it is not (the helpers wait in the
/// backlog), so memory stays bounded however far behind the main thread is.
class HookInbox {
public:
    /// A hook event, decoded; a permission request brings what it asks for and its connection.
    struct Event {
        AgentHookEvent event;
        std::optional<PendingPermission> request;
        std::shared_ptr<HookResponder> responder;
    };
    /// A status-line report.
    struct Report {
        RateLimits limits;
    };
    /// The helper of a handed-out connection closed it unanswered.
    struct Closed {
        std::shared_ptr<HookResponder> responder;
    };
    /// A permission request got the empty reply at once: holding it would have taken the descriptors that
    /// ordinary events are read with (`HookResponder::mayHold`).
    struct TurnedAway {};
    using Arrival = std::variant<Event, Report, Closed, TurnedAway>;

    /// Far above any burst that the main thread does not take within a turn or two.
    static constexpr std::size_t maxItems = 16384;
    static constexpr std::size_t maxBytes = std::size_t{64} << 20;

    /// Any thread. `bytes` is what the arrival's message weighed. True when the main thread has to be woken for it:
    /// no wake was due yet.
    bool put(Arrival arrival, std::size_t bytes);
    /// Main thread: the oldest arrivals, at most `count`.
    std::vector<Arrival> take(std::size_t count);
    /// Main thread, at the end of a turn: true when more arrivals wait (the wake stays due and the caller wakes
    /// again); false when none does, and the next `put` wakes.
    bool turnEnds();
    /// Any thread.
    bool full() const;
    std::size_t size() const;

private:
    mutable std::mutex m_lock;
    std::deque<std::pair<Arrival, std::size_t>> m_arrivals;
    std::size_t m_bytes = 0;
    bool m_wakeDue = false;
    /// Set once a full inbox was logged, until it has emptied to half.
    bool m_toldFull = false;
};

}  // namespace skerrow
