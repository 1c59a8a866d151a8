#pragma once

#include <sys/resource.h>
#include <unistd.h>

namespace skerrow::test {

/// Lowers the soft descriptor limit while it lives, so a server started or accepting meanwhile has a small cap.
class LowerDescriptorLimit {
public:
    explicit LowerDescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~LowerDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    LowerDescriptorLimit(const LowerDescriptorLimit&) = delete;
    LowerDescriptorLimit& operator=(const LowerDescriptorLimit&) = delete;

    /// The descriptor the process would open next: the lowest one free.
    static rlim_t lowestFree()
    {
        const int probe = ::dup(0);
        ::close(probe);
        return static_cast<rlim_t>(probe);
    }

private:
    rlimit m_saved{};
};

}  // namespace skerrow::test
