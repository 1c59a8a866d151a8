/*
 * Reads and raises the process's soft limit on open descriptors, and probes which descriptor
 * number comes next.
 */
#include "Skerrow/Platform/DescriptorLimit.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace skerrow::DescriptorLimit {

std::uint64_t raise()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return limit.rlim_cur;
    // With a hard limit of 4096 the target is 4096; with 524288, or none, it is 8192.
    const rlim_t target = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(limit.rlim_max, wanted);
    if (target <= limit.rlim_cur) return limit.rlim_cur;
    rlimit raised = limit;
    raised.rlim_cur = target;
    // When the system refuses, the old soft limit is still in force and is what the caller gets.
    return ::setrlimit(RLIMIT_NOFILE, &raised) == 0 ? target : limit.rlim_cur;
}

std::uint64_t current()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
    return limit.rlim_cur;
}

std::uint64_t lowestFree()
{
    // POSIX gives an open the lowest free number, so the probe's own descriptor is the answer.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // None free at all: as high as it gets.
    if (probe < 0) return current();
    ::close(probe);
    return static_cast<std::uint64_t>(probe);
}

}  // namespace skerrow::DescriptorLimit
