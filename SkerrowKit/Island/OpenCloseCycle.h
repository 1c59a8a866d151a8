#pragma once

#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <memory>

namespace skerrow {

/// Opens and closes the island a given number of times, for watching and measuring the motion: each round is
/// `closedFor` seconds closed, then `openFor` seconds open. The open phase counts from the moment the shell is
/// drawn open, not from the request, so a late step lengthens the round instead of running open and close together;
/// the closed phase from the close request.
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
    /// The shell is drawn open; a round waiting for it starts its open phase now. Later calls do nothing.
    void shellOpened();

private:
    std::shared_ptr<Scheduling> m_scheduler;
    /// Rounds left, counting the one whose open waits for the shell; 0 when none waits.
    int m_waitingRounds = 0;
    Liveness m_liveness;
};

}  // namespace skerrow
