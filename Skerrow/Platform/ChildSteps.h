#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace skerrow {

/// Steps of work that may not return for a long time whatever bounds our own code sets (a library's loop over
/// outside input), run one after another in a child process forked from the calling thread, where they can be
/// stopped whatever they do. Each step's result comes back over a pipe as bytes; a step says now and then that it
/// is getting on. A step past one of its bounds, of the child's processor time or of the clock, or whose child
/// dies, is tried once more in a new child (the fork may have caught a lock another thread held) and then given
/// up; the steps after it go on in a new child. The child does the steps' work and nothing else: no Qt. Blocks:
/// call it off the main thread.
namespace ChildSteps {

struct Bounds {
    /// The child's processor time for one step.
    double cpuSeconds = 30;
    /// Its processor time without a word that the step is getting on: one call that never returns.
    double stuckSeconds = 2;
    /// The clock's time without that word: a child that gets nowhere without working (a lock held at the fork, a
    /// starved processor) ends too.
    double wallSeconds = 30;
};

enum class End {
    done,
    /// Past a bound.
    tooSlow,
    /// Its child ended before it did.
    crashed,
    /// No child could be started for it (the system had no process to give).
    unstarted,
};

/// In the child: step `index`'s result; the step calls `gettingOn` between pieces of its work.
using Step = std::function<std::string(std::size_t index, const std::function<void()>& gettingOn)>;
/// In the caller, in the order of the steps: how each ended, and its result when it is `done`.
using Ended = std::function<void(std::size_t index, End end, std::string result)>;

/// Asked between steps and every tenth of a second while one runs.
inline constexpr int stopCheckMs = 100;

/// Runs steps 0 to `count` - 1. False when `stop` said yes: the run ended there, its child killed at once.
bool run(std::size_t count, const Step& step, const Ended& ended, Bounds bounds, const std::function<bool()>& stop);

}  // namespace ChildSteps

}  // namespace skerrow
