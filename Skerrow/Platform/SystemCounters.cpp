/*
 * Reads the kernel's counters afresh on each call and leaves parsing and percentages to
 * ProcCounters and SystemStats. Nothing is cached between calls, and a file that cannot be opened
 * or parsed comes out as nullopt.
 */
#include "Skerrow/Platform/SystemCounters.h"

#include "SkerrowKit/Features/Home/ProcCounters.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// The start of a counter file: the lines read come first, and a machine with many processors makes /proc/stat
/// long.
std::optional<std::string> head(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::array<char, 4096> buffer;
    std::string text;
    // One read may return less than asked for, so reading goes on until 4096 bytes are gathered or
    // the file ends. A signal that interrupts a read only repeats it.
    while (text.size() < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size() - text.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer.data(), std::size_t(got));
    }
    ::close(fd);
    return text;
}

}  // namespace

SystemCounters::SystemCounters(std::string procFolder, std::string volume)
    : m_proc(std::move(procFolder)), m_volume(std::move(volume))
{
}

std::optional<CPUTicks> SystemCounters::ticks() const
{
    const auto stat = head(m_proc + "/stat");
    return stat ? ProcCounters::cpuTicks(*stat) : std::nullopt;
}

std::optional<double> SystemCounters::memoryPercent() const
{
    const auto meminfo = head(m_proc + "/meminfo");
    const auto memory = meminfo ? ProcCounters::memory(*meminfo) : std::nullopt;
    return memory ? SystemStats::memoryPercent(memory->used, memory->total) : std::nullopt;
}

std::optional<double> SystemCounters::diskPercent() const
{
    struct statvfs volume {};
    if (::statvfs(m_volume.c_str(), &volume) != 0) return std::nullopt;
    // Block counts are in units of f_frsize: 1000 blocks of 4096 bytes make 4,096,000. Both
    // factors are widened first, so a narrower count type cannot overflow.
    const auto blocks = [&](fsblkcnt_t count) { return std::uint64_t(count) * std::uint64_t(volume.f_frsize); };
    return SystemStats::diskPercent(blocks(volume.f_bavail), blocks(volume.f_blocks));
}

}  // namespace skerrow
