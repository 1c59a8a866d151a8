#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace skerrow {

/// Stops a scheduled piece of work from running. Calling it after the work ran, or a second time, does nothing.
using CancelAction = std::function<void()>;

/// The clock of the logic types: every delay goes through one, so tests can drive time by hand.
class Scheduling {
public:
    virtual ~Scheduling() = default;

    /// Runs `work` once, `after` seconds from now, always on a later turn than this call (a delay of 0, less or
    /// NaN runs as soon as possible, never inside the caller).
    virtual CancelAction schedule(double after, std::function<void()> work) = 0;
};

/// Lets delayed work hold its owner weakly: the owner keeps a `Liveness` member, and work wrapped by `guard`
/// does nothing once that owner is gone. Not copyable, so a copied owner never shares the original's token.
class Liveness {
public:
    Liveness() = default;
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    template <typename Work>
    std::function<void()> guard(Work work) const
    {
        return [alive = std::weak_ptr<const int>(m_token), work = std::move(work)]() mutable {
            if (!alive.expired()) work();
        };
    }

private:
    std::shared_ptr<const int> m_token = std::make_shared<const int>(0);
};

}  // namespace skerrow
