#pragma once

#include "SkerrowKit/Support/Date.h"

namespace skerrow {

/// How the machine is kept awake.
struct StayAwakeMode {
    /// `forever_`: Qt claims the plain name as a macro.
    enum class Kind { until, off, whileAgent, forever_ };

    Kind kind = Kind::off;
    /// `until`: the end and the hours chosen.
    Date end;
    int hours = 0;

    static StayAwakeMode off() { return {}; }

    bool operator==(const StayAwakeMode&) const = default;
};

}  // namespace skerrow
