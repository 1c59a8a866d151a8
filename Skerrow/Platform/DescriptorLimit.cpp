#include "Skerrow/Platform/DescriptorLimit.h"

#include <algorithm>
#include <sys/resource.h>

namespace skerrow::DescriptorLimit {

std::uint64_t raise()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return limit.rlim_cur;
    const rlim_t target = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(limit.rlim_max, wanted);
    if (target <= limit.rlim_cur) return limit.rlim_cur;
    rlimit raised = limit;
    raised.rlim_cur = target;
    return ::setrlimit(RLIMIT_NOFILE, &raised) == 0 ? target : limit.rlim_cur;
}

}  // namespace skerrow::DescriptorLimit
