/*
 * Checks that DescriptorLimit::raise() lifts the soft RLIMIT_NOFILE to the smaller of the wanted
 * value and the hard limit, and leaves a higher soft limit alone. It works on the real limits of
 * the test process, so they are saved first and put back last.
 */
#include "Skerrow/Platform/DescriptorLimit.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <sys/resource.h>

using namespace skerrow;

namespace {

rlim_t softLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

void setSoftLimit(rlim_t soft)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = soft;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
}

}  // namespace

TEST(DescriptorLimit, theSoftLimitRisesTowardTheHardOneAndNeverFalls)
{
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const rlim_t expected = saved.rlim_max == RLIM_INFINITY ? DescriptorLimit::wanted
                                                            : std::min<rlim_t>(saved.rlim_max, DescriptorLimit::wanted);

    // Starts at 256 or at the expected value if that is lower, as setrlimit refuses a soft limit
    // above the hard one.
    setSoftLimit(std::min<rlim_t>(256, expected));
    EXPECT_EQ(DescriptorLimit::raise(), expected);
    EXPECT_EQ(softLimit(), expected);

    if (saved.rlim_max == RLIM_INFINITY || saved.rlim_max > DescriptorLimit::wanted) {
        setSoftLimit(DescriptorLimit::wanted + 1);
        EXPECT_EQ(DescriptorLimit::raise(), DescriptorLimit::wanted + 1);
        EXPECT_EQ(softLimit(), DescriptorLimit::wanted + 1);
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
}
