#include "Skerrow/Platform/OpenGLProbe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skerrow;
using RendererChoice::ProbeAnswer;

namespace {

constexpr std::chrono::milliseconds plenty{60'000};

void tell(int fd, const char* text) { [[maybe_unused]] const auto written = ::write(fd, text, std::strlen(text)); }

}  // namespace

TEST(OpenGLProbe, theChildsAnswerOrItsSilence)
{
    OpenGLProbe named([](int fd) { tell(fd, "llvmpipe (LLVM 15.0.6, 256 bits)"); });
    EXPECT_EQ(named.answer(plenty), ProbeAnswer{.glRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)"});
    // No context: the child ends without a word.
    OpenGLProbe none([](int) {});
    EXPECT_EQ(none.answer(plenty), ProbeAnswer{});
}

TEST(OpenGLProbe, aChildThatHangsIsGivenUpAndEnded)
{
    // The child has said part of a name, then its driver hangs.
    pid_t child = 0;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        OpenGLProbe hung([&fds](int fd) {
            const pid_t self = ::getpid();
            [[maybe_unused]] const auto written = ::write(fds[1], &self, sizeof self);
            tell(fd, "llvm");
            for (;;) ::pause();
        });
        ASSERT_EQ(::read(fds[0], &child, sizeof child), ssize_t(sizeof child));
        EXPECT_EQ(hung.answer(std::chrono::milliseconds(0)),
                  (ProbeAnswer{.glRenderer = std::nullopt, .timedOut = true}));
    }
    ::close(fds[0]);
    ::close(fds[1]);
    // Killed, though maybe not reaped yet: the signal is on its way or the child is gone.
    for (int tries = 0; tries < 6000 && ::kill(child, 0) == 0; ++tries) {
        if (::waitpid(child, nullptr, WNOHANG) == child) break;
        ::usleep(10'000);
    }
    EXPECT_NE(::kill(child, 0), 0);
}

TEST(OpenGLProbe, aHeldChildProbesOnlyOnceReleasedAndAtTheIdlePriority)
{
    OpenGLProbe held([](int fd) { tell(fd, ::sched_getscheduler(0) == SCHED_IDLE ? "idle" : "busy"); },
                     OpenGLProbe::Start::held);
    pollfd answered{.fd = held.answerDescriptor(), .events = POLLIN, .revents = 0};
    EXPECT_EQ(::poll(&answered, 1, 0), 0);
    held.release();
    EXPECT_EQ(held.answer(plenty), ProbeAnswer{.glRenderer = "idle"});
}

TEST(OpenGLProbe, aHeldChildNeverReleasedEndsWithItsProbe)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        OpenGLProbe held([&fds](int) { tell(fds[1], "ran"); }, OpenGLProbe::Start::held);
    }
    ::close(fds[1]);
    char byte = 0;
    // Every copy of the write end is closed once the child is gone, and it never ran its probe.
    EXPECT_EQ(::read(fds[0], &byte, 1), 0);
    ::close(fds[0]);
}
