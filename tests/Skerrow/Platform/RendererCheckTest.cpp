#include "Skerrow/Platform/RendererCheck.h"

#include "SkerrowKit/Support/AtomicFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using namespace skerrow;
using RendererChoice::ProbeAnswer;

namespace {

/// A probe child that tells `name`, and counts its runs in `ran` (a pipe's write end).
std::function<void(int)> telling(const char* name, int ran)
{
    return [name, ran](int fd) {
        [[maybe_unused]] const auto counted = ::write(ran, "x", 1);
        [[maybe_unused]] const auto written = ::write(fd, name, std::strlen(name));
    };
}

struct Runs {
    int fds[2] = {-1, -1};
    Runs() { EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0); }
    ~Runs()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int counted()
    {
        char buffer[16];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        return got > 0 ? int(got) : 0;
    }
};

void recheckUntilRemembered(RendererCheck& check)
{
    QSignalSpy remembered(&check, &RendererCheck::remembered);
    check.recheck();
    ASSERT_TRUE(remembered.count() == 1 || remembered.wait(60'000));
}

}  // namespace

TEST(RendererCheck, aStartChoosesFromWhatTheLastStartFoundForTheSameDriver)
{
    QTemporaryDir cache;
    const std::string path = RendererCheck::memoryPath(cache.path().toStdString() + "/Brimlet");
    Runs runs;
    {
        // Nothing remembered: the start waits for the probe; its answer is written once the island is ready.
        RendererCheck first(path, "card0 i915", telling("Mesa Intel(R) Graphics", runs.fds[1]));
        EXPECT_EQ(first.answer(), ProbeAnswer{.glRenderer = "Mesa Intel(R) Graphics"});
        EXPECT_FALSE(readWholeFile(path).exists);
        recheckUntilRemembered(first);
        EXPECT_EQ(runs.counted(), 1);
    }
    {
        // Remembered: the answer comes without the probe, which runs only at the check and finds a new driver.
        RendererCheck second(path, "card0 i915", telling("llvmpipe (LLVM 15.0.6, 256 bits)", runs.fds[1]));
        EXPECT_EQ(second.answer(), ProbeAnswer{.glRenderer = "Mesa Intel(R) Graphics"});
        EXPECT_EQ(runs.counted(), 0);
        recheckUntilRemembered(second);
        EXPECT_EQ(runs.counted(), 1);
    }
    {
        RendererCheck third(path, "card0 i915", telling("llvmpipe (LLVM 15.0.6, 256 bits)", runs.fds[1]));
        EXPECT_EQ(third.answer(), ProbeAnswer{.glRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)"});
        // Another device: probed before the choice.
        RendererCheck other(path, "card1 amdgpu", telling("AMD Radeon RX 6600", runs.fds[1]));
        EXPECT_EQ(other.answer(), ProbeAnswer{.glRenderer = "AMD Radeon RX 6600"});
        EXPECT_EQ(runs.counted(), 1);
    }
}
