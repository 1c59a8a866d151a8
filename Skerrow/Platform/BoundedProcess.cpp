/*
 * Spawns a program with its output and errors on two pipes, collects both and returns once the
 * program has ended or been stopped. `run` sleeps in one poll over the pipes, a pidfd and the
 * caller's cancellation descriptor, and measures each wait against a single deadline. The child is
 * only peeked at until the `waitpid` at the end of `run`: while it is unreaped its id cannot be
 * reused, so the group signals sent before that reach no stranger.
 */
#include "Skerrow/Platform/BoundedProcess.h"

#include "Skerrow/Platform/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skerrow::BoundedProcess {
namespace {

using Clock = std::chrono::steady_clock;

/// A pidfd shows the child's end to poll without reaping it, so its process group id stays ours to signal.
int openPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

bool hasExited(pid_t pid)
{
    // With WNOHANG a child still running also gives 0, so the zeroed `si_pid` tells the two cases
    // apart. WNOWAIT leaves the child to be reaped later.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

int millisecondsUntil(Clock::time_point deadline)
{
    // Rounded up, so 0 means the deadline has passed: 0.3 ms left gives 1, not a busy loop or an
    // early timeout. The upper clamp keeps the value within an int; a longer wait just takes
    // another round.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
}

/// Reads what a pipe holds, keeping at most `limit` bytes in `into`; false once the pipe is done.
bool drain(Descriptor& pipe, std::string& into, std::size_t limit)
{
    char buffer[readSize];
    const ssize_t got = ::read(pipe.get(), buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    // End of file or a real error: either way the pipe is closed, and `run` stops polling it.
    if (got <= 0) {
        pipe.reset();
        return false;
    }
    // The surplus is read and dropped, so the writer never blocks on a full pipe. With a limit of
    // 4096 and 4000 bytes held, a read of 500 keeps 96.
    const std::size_t room = into.size() < limit ? limit - into.size() : 0;
    into.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    return true;
}

/// Waits up to `seconds` for the child to end.
void awaitExit(pid_t pid, int pidfd, TimeInterval seconds)
{
    const auto deadline = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Checked before each wait, so a child that has already ended costs no delay.
    while (!hasExited(pid)) {
        const int wait = millisecondsUntil(deadline);
        if (wait == 0) return;
        if (pidfd >= 0) {
            pollfd entry{pidfd, POLLIN, 0};
            ::poll(&entry, 1, wait);
        } else {
            ::poll(nullptr, 0, std::min(wait, 50));
        }
    }
}

// The file actions run in the order they are added: the pipe ends must be duplicated onto 1 and 2
// before everything from 3 up is closed. Returns -1 on failure.
pid_t spawn(const Request& request, int output, int errors)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    // Nothing else of ours, whether or not it was opened close-on-exec.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    ::posix_spawn_file_actions_addchdir_np(&actions, request.workingDirectory.c_str());
    // A group of its own to signal as one; default signal handling and no blocked signals, whatever ours are.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);

    std::vector<std::string> argumentTexts = {request.executable};
    argumentTexts.insert(argumentTexts.end(), request.arguments.begin(), request.arguments.end());
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : request.environment) environmentTexts.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    // Pointers are taken only once the text vectors are complete; a later `push_back` could move
    // the strings and leave them dangling.
    for (auto& text : argumentTexts) argv.push_back(text.data());
    argv.push_back(nullptr);
    for (auto& text : environmentTexts) envp.push_back(text.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, request.executable.c_str(), &actions, &attributes, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    // `posix_spawn` returns its error number instead of setting errno.
    return failed == 0 ? pid : -1;
}

}  // namespace

Cancellation::Cancellation() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Cancellation::~Cancellation()
{
    if (m_fd >= 0) ::close(m_fd);
}

void Cancellation::cancel() const
{
    const std::uint64_t one = 1;
    // Nothing reads the counter back, so the descriptor stays readable for every run that polls
    // it, later ones included. Further calls only add to it.
    [[maybe_unused]] const ssize_t wrote = ::write(m_fd, &one, sizeof one);
}

Result run(const Request& request, const Cancellation* cancellation)
{
    Result result;
    int outputPipe[2], errorPipe[2];
    if (::pipe2(outputPipe, O_CLOEXEC) != 0) return result;
    Descriptor output(outputPipe[0]);
    Descriptor outputEnd(outputPipe[1]);
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) return result;
    Descriptor errors(errorPipe[0]);
    Descriptor errorsEnd(errorPipe[1]);

    const pid_t pid = spawn(request, outputEnd.get(), errorsEnd.get());
    // Our copies of the write ends must go, or the pipes would never report end of file after the
    // child has ended.
    outputEnd.reset();
    errorsEnd.reset();
    if (pid < 0) return result;
    result.launched = true;
    const Descriptor pidfd(openPidfd(pid));

    const auto deadline = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(request.timeout));
    bool exited = false;
    // The child's end alone is not enough: output may still sit in the pipes, and a helper that
    // inherited them can hold them open until the deadline.
    while (!(exited && !output && !errors)) {
        const int wait = millisecondsUntil(deadline);
        if (wait == 0) {
            result.timedOut = true;
            break;
        }
        std::vector<pollfd> watched;
        if (output) watched.push_back({output.get(), POLLIN, 0});
        if (errors) watched.push_back({errors.get(), POLLIN, 0});
        // An ended child keeps its pidfd readable, so it is left out from then on; otherwise each
        // poll would return at once while the pipes are still open.
        if (!exited && pidfd) watched.push_back({pidfd.get(), POLLIN, 0});
        if (cancellation) watched.push_back({cancellation->descriptor(), POLLIN, 0});
        // Without a pidfd the child's end is looked for between short waits.
        const int slice = pidfd || exited ? wait : std::min(wait, 50);
        if (::poll(watched.data(), watched.size(), slice) < 0 && errno != EINTR) {
            // A failing poll is reported as a timeout, so the group is stopped below rather than
            // left running unwatched.
            result.timedOut = true;
            break;
        }
        for (const pollfd& entry : watched) {
            if (entry.revents == 0) continue;
            if (entry.fd == output.get()) {
                // One byte over the cap is kept as proof of overflow: with 262144 allowed, exactly
                // 262144 bytes pass and the 262145th stops the run.
                drain(output, result.output, request.maxOutput + 1);
            } else if (entry.fd == errors.get()) {
                drain(errors, result.errors, request.maxErrors);
            } else if (cancellation && entry.fd == cancellation->descriptor()) {
                result.cancelled = true;
            }
        }
        if (result.output.size() > request.maxOutput) result.outputOverflowed = true;
        if (result.cancelled || result.outputOverflowed) break;
        exited = exited || hasExited(pid);
    }

    if (result.timedOut || result.outputOverflowed || result.cancelled) {
        // Our ends go first, so a program blocked on a full pipe ends at once.
        output.reset();
        errors.reset();
        // A cancelled run gets no grace and goes straight to SIGKILL. Otherwise SIGKILL follows
        // even when the child obeyed SIGTERM, for helpers left in its group.
        if (!result.cancelled) {
            ::killpg(pid, SIGTERM);
            awaitExit(pid, pidfd.get(), killGrace);
        }
        ::killpg(pid, SIGKILL);
    }
    int status = 0;
    // Reaps the child, so its id must not be signalled after this. A stopped program that exits on
    // SIGTERM still yields an exit code; `finishedInLimits` tells the cases apart.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace skerrow::BoundedProcess
