/*
 * Checks a lease on a file against real opens made by the test itself, in the same process. The
 * first test takes the lease through refusal, holding, a blocked opener and release, then takes a
 * second one to try a non-blocking open and a rename. The second test covers paths where no lease
 * can be had. The order matters, since a descriptor left open would refuse the next lease.
 */
#include "Skerrow/Platform/FileLease.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <thread>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

TEST(FileLeaseTest, HeldOnlyWhileNobodyElseHasTheFileOpenAndAnOpenerWaitsForIt)
{
    TempHome home;
    const fs::path file = home.path() / "a.ics";
    writeFile(file, "a");
    {
        // A read-only descriptor is enough to refuse the lease, even though the lease itself asks
        // for O_RDONLY.
        const int other = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        const FileLease refused(file.string(), O_RDONLY);
        EXPECT_FALSE(refused.held());
        EXPECT_EQ(refused.error(), EAGAIN);
        ::close(other);
    }

    // Held in an optional so that the lease can be given up midway, while the opener thread is
    // still running.
    std::optional<FileLease> lease(std::in_place, file.string(), O_RDONLY);
    ASSERT_TRUE(lease->held());
    EXPECT_FALSE(lease->broken());
    EXPECT_TRUE(lease->isAt(file.string()));
    std::atomic<bool> opened = false;
    std::thread opener([&] {
        // Blocks inside open until the lease goes, so the flag turns true only after that.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        opened = true;
        ::close(fd);
    });
    // Told of without a signal, which would end the process.
    ASSERT_TRUE(waitUntil([&] { return lease->broken(); }));
    EXPECT_FALSE(opened) << "the opener waits while the lease is held";
    // Must come before the join: the opener cannot return from open while the lease stands, and
    // joining first would wait on it.
    lease.reset();
    opener.join();
    EXPECT_TRUE(opened);

    // A look that would wait is turned away instead, and still tells the holder.
    const FileLease again(file.string(), O_RDONLY);
    ASSERT_TRUE(again.held());
    EXPECT_EQ(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_TRUE(again.broken());
    // Renamed over, the path leads to another file; the lease stays on the one it took.
    writeFile(home.path() / "b.ics", "b");
    fs::rename(home.path() / "b.ics", file);
    EXPECT_FALSE(again.isAt(file.string()));
}

TEST(FileLeaseTest, NothingIsLeasedThroughALinkOrWhereNothingIs)
{
    TempHome home;
    writeFile(home.path() / "a.ics", "a");
    fs::create_symlink(home.path() / "a.ics", home.path() / "link.ics");
    const FileLease link((home.path() / "link.ics").string(), O_RDONLY);
    // The target exists and could be opened, so ELOOP comes from the link itself not being
    // followed.
    EXPECT_EQ(link.error(), ELOOP);
    const FileLease missing((home.path() / "none.ics").string(), O_RDONLY);
    EXPECT_EQ(missing.error(), ENOENT);
    // A lease that was never obtained answers as a lost one: broken, and at no path.
    EXPECT_TRUE(missing.broken());
    EXPECT_FALSE(missing.isAt((home.path() / "none.ics").string()));
}
