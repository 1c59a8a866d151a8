#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace skerrow::test {

/// A clock moved by hand: scheduled work runs only inside `advance`, in deadline order (equal deadlines in the
/// order they were scheduled). Work scheduled by running work runs in the same `advance` when it comes due within
/// the span; deadlines within a nanosecond of the end count as reached. Cancel actions stay safe to call after the scheduler is gone.
class ManualScheduler : public Scheduling {
public:
    CancelAction schedule(double after, std::function<void()> work) override;

    /// Moves the clock forward by `seconds` (0 runs what is due now), running every piece of work that comes due.
    void advance(double seconds);

    /// Seconds since the scheduler was made.
    double now() const { return m_state->now; }
    /// Number of pieces of work still waiting.
    std::size_t pending() const { return m_state->queue.size(); }
    /// Deadlines of the waiting work, earliest first.
    std::vector<double> deadlines() const;

private:
    struct State {
        double now = 0;
        std::uint64_t nextOrder = 0;
        std::map<std::pair<double, std::uint64_t>, std::function<void()>> queue;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace skerrow::test
