#pragma once

#include "SkerrowKit/Features/Camera/PhotoFolder.h"

#include <string_view>

namespace skerrow {

/// The shutter's countdown, ticked once a second by the mirror view; `fire` means take the photo now.
struct PhotoCountdown {
    static constexpr std::string_view secondsKey = MirrorPhoto::countdownKey;
    static constexpr int defaultSeconds = MirrorPhoto::defaultCountdown;
    /// What the countdown switch offers: off, or three seconds.
    static constexpr int options[] = {0, 3};

    enum class Phase { idle, counting, fire };
    struct State {
        Phase phase = Phase::idle;
        /// Whole seconds still to wait while counting, at least 1.
        int seconds = 0;
        bool operator==(const State&) const = default;
    };

    State state;

    void start(int seconds);
    void tick();
    /// True when a countdown was running and stopped.
    bool cancel();
    void finish() { state = {}; }

    bool counting() const { return state.phase == Phase::counting; }
    bool operator==(const PhotoCountdown&) const = default;
};

}  // namespace skerrow
