#include "Skerrow/Platform/ChildSteps.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <utility>

#include <atomic>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skerrow::ChildSteps {
namespace {

using Clock = std::chrono::steady_clock;

/// Ahead of each result: its step and its length.
struct Header {
    std::uint64_t index;
    std::uint64_t size;
};

bool writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

/// The child's word that its step is getting on, in memory both processes share.
class Headway {
public:
    Headway()
    {
        void* page = ::mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page != MAP_FAILED) m_counter = new (page) Counter(0);
    }
    ~Headway()
    {
        if (m_counter) ::munmap(m_counter, sizeof(Counter));
    }
    Headway(const Headway&) = delete;
    Headway& operator=(const Headway&) = delete;

    void gotOn() const
    {
        if (m_counter) m_counter->fetch_add(1, std::memory_order_relaxed);
    }
    std::uint64_t count() const { return m_counter ? m_counter->load(std::memory_order_relaxed) : 0; }

private:
    using Counter = std::atomic<std::uint64_t>;
    Counter* m_counter = nullptr;
};

/// The child's whole life: the steps from `first` on, each result written to `fd`.
[[noreturn]] void serve(int fd, std::size_t first, std::size_t count, const Step& step, const Headway& headway)
{
    // Ended with the thread that waits for it, and deaf to the signals meant for the program.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) std::signal(signal, SIG_DFL);
    const std::function<void()> gettingOn = [&headway] { headway.gotOn(); };
    for (std::size_t index = first; index < count; ++index) {
        const std::string result = step(index, gettingOn);
        const Header header{index, result.size()};
        if (!writeAll(fd, reinterpret_cast<const char*>(&header), sizeof header) ||
            !writeAll(fd, result.data(), result.size()))
            ::_exit(1);
    }
    // Nothing of the parent's is torn down here.
    ::_exit(0);
}

double cpuSecondsOf(pid_t child)
{
    clockid_t clock{};
    timespec used{};
    if (::clock_getcpuclockid(child, &clock) != 0 || ::clock_gettime(clock, &used) != 0) return 0;
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

/// One child, from its fork to its end.
class Child {
public:
    Child(std::size_t first, std::size_t count, const Step& step, const Headway& headway)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ends[0]);
            serve(ends[1], first, count, step, headway);
        }
        ::close(ends[1]);
        if (m_pid < 0) ::close(ends[0]);
        else m_fd = ends[0];
    }
    ~Child()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    double cpuSeconds() const { return cpuSecondsOf(m_pid); }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
};

/// Where a step stands against its bounds, from its start and from the child's last word of headway.
class Watch {
public:
    Watch(const Child& child, const Headway& headway, Bounds bounds)
        : m_child(child), m_headway(headway), m_bounds(bounds)
    {
        startStep();
    }
    void startStep()
    {
        m_stepCPU = m_child.cpuSeconds();
        heard();
    }
    /// Past a bound: after reading the child's latest headway.
    bool over()
    {
        if (m_headway.count() != m_heard) heard();
        const double cpu = m_child.cpuSeconds();
        const std::chrono::duration<double> waited = Clock::now() - m_heardAt;
        return cpu - m_stepCPU > m_bounds.cpuSeconds || cpu - m_heardCPU > m_bounds.stuckSeconds ||
               waited.count() > m_bounds.wallSeconds;
    }

private:
    void heard()
    {
        m_heard = m_headway.count();
        m_heardCPU = m_child.cpuSeconds();
        m_heardAt = Clock::now();
    }

    const Child& m_child;
    const Headway& m_headway;
    const Bounds m_bounds;
    double m_stepCPU = 0;
    std::uint64_t m_heard = 0;
    double m_heardCPU = 0;
    Clock::time_point m_heardAt;
};

/// The results a child wrote, as whole records come out of its pipe.
class Records {
public:
    void append(const char* bytes, std::size_t size) { m_bytes.append(bytes, size); }
    /// The next whole record, taken out; nothing while it is still coming.
    std::optional<std::pair<std::size_t, std::string>> take()
    {
        Header header{};
        if (m_bytes.size() < sizeof header) return std::nullopt;
        std::memcpy(&header, m_bytes.data(), sizeof header);
        if (m_bytes.size() - sizeof header < header.size) return std::nullopt;
        std::string result = m_bytes.substr(sizeof header, header.size);
        m_bytes.erase(0, sizeof header + header.size);
        return std::pair{std::size_t(header.index), std::move(result)};
    }

private:
    std::string m_bytes;
};

}  // namespace

bool run(std::size_t count, const Step& step, const Ended& ended, Bounds bounds, const std::function<bool()>& stop)
{
    const auto stopped = [&stop] { return stop && stop(); };
    std::size_t next = 0;
    // Whether step `next` failed once already.
    bool again = false;
    while (next < count) {
        if (stopped()) return false;
        const Headway headway;
        Child child(next, count, step, headway);
        if (!child.started()) {
            // No child to be had: nothing is run where it could not be stopped.
            for (; next < count; ++next) ended(next, End::unstarted, {});
            return true;
        }
        Records records;
        Watch watch(child, headway, bounds);
        bool over = false;
        while (!over) {
            pollfd readable{.fd = child.fd(), .events = POLLIN, .revents = 0};
            const int ready = ::poll(&readable, 1, stopCheckMs);
            if (ready < 0 && errno != EINTR) break;
            if (stopped()) return false;
            if (ready > 0) {
                char buffer[65536];
                const ssize_t got = ::read(child.fd(), buffer, sizeof buffer);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                records.append(buffer, std::size_t(got));
                while (auto record = records.take()) {
                    ended(record->first, End::done, std::move(record->second));
                    next = record->first + 1;
                    again = false;
                    watch.startStep();
                    if (next < count && stopped()) return false;
                }
                if (next == count) return true;
            }
            over = watch.over();
        }
        // Killed past a bound, or dead before its step ended. A fork may catch a lock another thread held (the
        // child then waits, or spins, for good), so the step is tried once more in a new child; the second time
        // it is given up, and the next child starts after it.
        if (!std::exchange(again, true)) continue;
        ended(next, over ? End::tooSlow : End::crashed, {});
        ++next;
        again = false;
    }
    return true;
}

}  // namespace skerrow::ChildSteps
