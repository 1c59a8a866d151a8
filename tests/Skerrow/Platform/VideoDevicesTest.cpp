#include "Skerrow/Platform/VideoDevices.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// A process folder of the test's own: each process a folder with the links of its open files.
struct FakeProcesses {
    FakeProcesses()
    {
        std::filesystem::create_directories(home.path() / "dev");
        writeFile(home.path() / "dev" / "video0", "");
        prefix = (home.path() / "dev" / "video").string();
    }
    void process(int pid, const std::vector<std::string>& open, bool withFiles = true)
    {
        const auto folder = home.path() / "proc" / std::to_string(pid);
        std::filesystem::create_directories(folder);
        if (!withFiles) return;
        std::filesystem::create_directories(folder / "fd");
        int fd = 0;
        for (const auto& target : open) std::filesystem::create_symlink(target, folder / "fd" / std::to_string(fd++));
    }
    bool held(pid_t own = 1) const
    {
        return VideoDevices::heldByOthers((home.path() / "proc").string(), prefix, getuid(), own);
    }

    TempHome home;
    std::string prefix;
};

}  // namespace

TEST(VideoDevices, aCameraIsHeldByAnotherProcessOfTheUser)
{
    FakeProcesses f;
    f.process(10, {"/dev/null", "socket:[1234]"});
    EXPECT_FALSE(f.held());
    f.process(11, {"/dev/null", f.prefix + "0"});
    EXPECT_TRUE(f.held());
    // The holder is this program: not counted.
    EXPECT_FALSE(f.held(11));
}

TEST(VideoDevices, endedOrForeignProcessesAndNoDeviceReadAsNotHeld)
{
    FakeProcesses f;
    // Ended between the listing and the read: its folder has no open files any more.
    f.process(12, {}, false);
    f.process(13, {f.prefix + "0"});
    std::filesystem::remove_all(f.home.path() / "proc" / "13" / "fd");
    EXPECT_FALSE(f.held());
    if (getuid() == 0) {
        f.process(14, {f.prefix + "0"});
        ASSERT_EQ(::chown((f.home.path() / "proc" / "14").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(f.held());
    }
    // Without a device nobody is looked at.
    f.process(15, {f.prefix + "0"});
    ASSERT_TRUE(f.held());
    std::filesystem::remove(f.home.path() / "dev" / "video0");
    EXPECT_FALSE(f.held());
    EXPECT_FALSE(VideoDevices::heldByOthers("/proc", "no-slash", getuid(), getpid()));
}
