#pragma once

#include "SkerrowKit/Support/Date.h"

#include <chrono>

namespace skerrow {

/// The system's time now, the clock the running app hands to its services.
inline Date wallClock()
{
    return Date{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()};
}

}  // namespace skerrow
