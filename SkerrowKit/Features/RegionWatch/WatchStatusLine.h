#pragma once

#include "SkerrowKit/Features/RegionWatch/WatchState.h"
#include "SkerrowKit/Support/Date.h"

#include <string>

namespace skerrow {

/// The watch card's status line: a hidden window, the time since the last change, or the end of the watch.
struct WatchStatusLine {
    enum class Tone { quiet, success, warning };

    std::string text;
    Tone tone = Tone::quiet;
    /// The line shows a time and is redrawn once a second.
    bool ticking = false;

    static WatchStatusLine of(const WatchState& state, bool ended, Date now);

    bool operator==(const WatchStatusLine&) const = default;
};

}  // namespace skerrow
