#pragma once

namespace skerrow {

/// The waits between tries of a server that is not there: 1 s, 2 s, 4 s, … up to a minute, so that a desktop
/// without one costs nothing, and a second again once it answered.
class RetryBackoff {
public:
    static constexpr double first = 1;
    static constexpr double longest = 60;

    /// The wait before the next try; the one after is twice as long, up to `longest`.
    double next();
    /// The server answered: a later loss is tried again after `first`.
    void answered() { m_wait = first; }

private:
    double m_wait = first;
};

}  // namespace skerrow
