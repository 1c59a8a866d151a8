#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// One run of an outside program that cannot hold us up: started without a shell from an argument list, input
/// from /dev/null, in a process group of its own, with a deadline and a cap on what it may write. When the run
/// has to be stopped the whole group gets SIGTERM, then SIGKILL after a short grace, so helpers the program
/// started cannot keep its pipes open past the deadline. `run` blocks: call it off the main thread.
namespace BoundedProcess {

/// Seconds a stopped group has to end before it is killed.
inline constexpr TimeInterval killGrace = 2;
/// Bytes taken from a pipe at once.
inline constexpr std::size_t readSize = 16384;

struct Request {
    std::string executable;
    std::vector<std::string> arguments;
    std::string workingDirectory;
    /// All the program gets: nothing of this process's environment is passed on by itself.
    std::map<std::string, std::string> environment;
    TimeInterval timeout = 10;
    /// Standard output beyond this stops the run.
    std::size_t maxOutput = 262144;
    /// Standard error beyond this is read and dropped.
    std::size_t maxErrors = 4096;
};

struct Result {
    bool launched = false;
    /// The exit status of a program that ended by itself; nothing when a signal ended it.
    std::optional<int> exitCode;
    bool timedOut = false;
    /// More than `maxOutput` bytes came: `output` holds what was read until then.
    bool outputOverflowed = false;
    bool cancelled = false;
    std::string output;
    std::string errors;

    /// Ended by itself within its limits.
    bool finishedInLimits() const { return launched && !timedOut && !outputOverflowed && !cancelled; }
};

/// Stops every run that watches it, at once and for good; safe from any thread.
class Cancellation {
public:
    Cancellation();
    ~Cancellation();
    Cancellation(const Cancellation&) = delete;
    Cancellation& operator=(const Cancellation&) = delete;

    void cancel() const;
    /// Readable once cancelled.
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

Result run(const Request& request, const Cancellation* cancellation = nullptr);

}  // namespace BoundedProcess
}  // namespace skerrow
