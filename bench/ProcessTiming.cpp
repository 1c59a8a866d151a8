/*
 * Times single runs of a child program and reduces a set of such times to two percentiles.
 * timedRun spawns the program, feeds its stdin through a pipe and returns the wall time in
 * milliseconds; summarise takes a vector of samples by value, so its sort leaves the caller's
 * order alone.
 */
#include "bench/ProcessTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace skerrow::bench {

Summary summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    // Nearest rank, needing at least one sample: of 10 samples, 0.5 gives ceil(5) - 1 = index 4
    // and 0.95 gives ceil(9.5) - 1 = index 9.
    const auto at = [&](double share) {
        const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size()))) - 1;
        return samples[std::min(index, samples.size() - 1)];
    };
    return {at(0.5), at(0.95)};
}

double milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double timedRun(const std::vector<std::string>& argv, const std::string& input)
{
    int in[2];
    if (::pipe(in) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    // The child must not hold a copy of the write end, or its stdin would never reach end of file.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    // What an agent reads back (Cursor's "{}") is not the benchmark's to print.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> arguments;
    for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) std::abort();
    ::close(in[0]);
    [[maybe_unused]] const auto written = ::write(in[1], input.data(), input.size());
    ::close(in[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double elapsed = milliseconds(std::chrono::steady_clock::now() - start);
    posix_spawn_file_actions_destroy(&actions);
    return elapsed;
}

}  // namespace skerrow::bench
