#pragma once

namespace skerrow {

/// After a refused read, a poller reads only on every n-th tick.
class AccessBackoff {
public:
    /// Below 2 reads on every tick.
    explicit AccessBackoff(int deniedEvery);

    int deniedEvery() const { return m_deniedEvery; }
    /// Whether this tick may read.
    bool shouldRead();
    /// The result of a read; whether the denied state changed.
    bool record(bool denied);

    bool operator==(const AccessBackoff&) const = default;

private:
    int m_deniedEvery;
    bool m_denied = false;
    int m_ticks = 0;
};

}  // namespace skerrow
