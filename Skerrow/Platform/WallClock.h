#pragma once

#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Date.h"

#include <chrono>
#include <thread>

namespace skerrow {

/// The system's time now, the clock the running app hands to its services.
inline Date wallClock()
{
    return Date{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()};
}

/// Waits on the real clock for a file another program is rewriting in place.
inline FileSettling settlingOnWallClock()
{
    return {wallClock, [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

}  // namespace skerrow
