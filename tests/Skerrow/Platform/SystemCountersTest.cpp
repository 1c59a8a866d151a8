/*
 * Reads processor, memory and disk figures through SystemCounters, first from a made-up proc
 * folder with known numbers, then from the running machine, where they are compared with the
 * kernel's own files. A missing folder gives no value instead of zero.
 */
#include "Skerrow/Platform/SystemCounters.h"
#include "SkerrowKit/Features/Home/ProcCounters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cmath>

using namespace skerrow;
using namespace skerrow::test;

TEST(SystemCounters, readsTheCounterFilesOfItsFolder)
{
    TempHome home;
    writeFile(home.path() / "proc/stat", "cpu  100 5 20 300 7 1 2 3 0 0\ncpu0 1 1 1 1\n");
    writeFile(home.path() / "proc/meminfo", "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 250 kB\n");
    const SystemCounters counters((home.path() / "proc").string(), home.path().string());
    // system is 20 + 1 + 2 + 3 = 26 and idle is 300 + 7 = 307; the cpu0 line is not added.
    EXPECT_EQ(counters.ticks(), (CPUTicks{.user = 100, .system = 26, .idle = 307, .nice = 5}));
    // (1000 - 250) / 1000 is 75 %: MemAvailable counts, not MemFree.
    EXPECT_EQ(counters.memoryPercent(), 75.0);
    EXPECT_TRUE(counters.diskPercent());

    const SystemCounters missing((home.path() / "gone").string(), (home.path() / "gone").string());
    EXPECT_EQ(missing.ticks(), std::nullopt);
    EXPECT_EQ(missing.memoryPercent(), std::nullopt);
    EXPECT_EQ(missing.diskPercent(), std::nullopt);
}

TEST(SystemCounters, theMachinesOwnLoadAgreesWithTheKernelsFiles)
{
    const SystemCounters counters;
    const auto before = counters.ticks();
    ASSERT_TRUE(before);
    const auto after = counters.ticks();
    ASSERT_TRUE(after);
    EXPECT_GE(after->idle, before->idle);

    const auto memory = ProcCounters::memory(readFile("/proc/meminfo"));
    ASSERT_TRUE(memory);
    const auto percent = counters.memoryPercent();
    ASSERT_TRUE(percent);
    EXPECT_NEAR(*percent, 100.0 * double(memory->used) / double(memory->total), 2);

    struct statvfs root {};
    ASSERT_EQ(statvfs("/", &root), 0);
    // f_bavail leaves out the blocks reserved for root, so those count as used.
    const double used = double(root.f_blocks - root.f_bavail) / double(root.f_blocks) * 100;
    const auto disk = counters.diskPercent();
    ASSERT_TRUE(disk);
    EXPECT_NEAR(*disk, used, 1);
}
