#pragma once

#include "SkerrowKit/Island/Scheduling.h"

#include <functional>
#include <memory>

namespace skerrow {

/// Opens and closes the island a given number of times, for watching and measuring the motion: each round is
/// `closedFor` seconds closed, then `openFor` seconds open.
class OpenCloseCycle {
public:
    static constexpr double closedFor = 0.35;
    static constexpr double openFor = 0.45;

    explicit OpenCloseCycle(std::shared_ptr<Scheduling> scheduler) : m_scheduler(std::move(scheduler)) {}
    OpenCloseCycle(const OpenCloseCycle&) = delete;
    OpenCloseCycle& operator=(const OpenCloseCycle&) = delete;

    std::function<void()> open;
    std::function<void()> close;

    /// Below 1 does nothing.
    void start(int remaining);

private:
    std::shared_ptr<Scheduling> m_scheduler;
    Liveness m_liveness;
};

}  // namespace skerrow
