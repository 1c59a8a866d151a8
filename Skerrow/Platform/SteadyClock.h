#pragma once

#include "SkerrowKit/Support/Date.h"

#include <ctime>

namespace skerrow {

/// A date that moves with the boot-time clock from the system time when it was made: it counts time spent
/// suspended, and setting the system time back or forward does not move it.
class SteadyClock {
public:
    SteadyClock() : m_wallAtStart(wallSeconds()), m_bootAtStart(bootSeconds()) {}

    Date now() const { return Date{m_wallAtStart + (bootSeconds() - m_bootAtStart)}; }

private:
    static double read(clockid_t clock)
    {
        timespec time{};
        clock_gettime(clock, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }
    static double wallSeconds() { return read(CLOCK_REALTIME); }
    static double bootSeconds() { return read(CLOCK_BOOTTIME); }

    double m_wallAtStart;
    double m_bootAtStart;
};

}  // namespace skerrow
