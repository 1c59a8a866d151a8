/*
 * Runs real shell scripts through BoundedProcess and checks what the child receives and how a run
 * ends. A Request fixes the program, arguments, folder, environment and limits, and the result
 * tells apart a normal end, a failed launch, too much output, a passed deadline and a
 * cancellation. The scripts print their own process ids or state, so the tests can look at the
 * processes from outside as well as at the result.
 */
#include "Skerrow/Platform/BoundedProcess.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace skerrow;

namespace {

// A request the tests then adjust. Its 10 seconds are shorter than the scripts' 30-second sleeps,
// so a run that is not stopped by the limit under test still ends, as a timeout.
BoundedProcess::Request shell(const std::string& script, const std::string& folder = "/")
{
    return BoundedProcess::Request{
        .executable = "/bin/sh",
        .arguments = {"-c", script},
        .workingDirectory = folder,
        .environment = {{"PATH", "/usr/bin:/bin"}},
        .timeout = 10,
    };
}

// Reads one process id per line; a line that is not a number makes stoi throw and fails the test.
std::vector<pid_t> pids(const std::string& output)
{
    std::vector<pid_t> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) out.push_back(std::stoi(line));
    return out;
}

}  // namespace

TEST(BoundedProcess, runsWithExactlyWhatItIsGiven)
{
    test::TempHome home;
    // Opened without O_CLOEXEC, so a plain fork and exec would pass it on. The script's listing of
    // its own descriptors must show just 0, 1 and 2.
    const int inheritable = ::open("/dev/null", O_RDONLY);
    BoundedProcess::Request request = shell("pwd; readlink /proc/$$/fd/0; tr '\\0' '\\n' < /proc/$$/environ; "
                                            "ls /proc/$$/fd; printf oops >&2; exit 3",
                                            home.path().string());
    request.environment = {{"ONLY", "this one"}};
    const auto result = BoundedProcess::run(request);
    ::close(inheritable);
    EXPECT_TRUE(result.finishedInLimits());
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, home.path().string() + "\n/dev/null\nONLY=this one\n0\n1\n2\n")
        << "only its own input and output, not our descriptor " << inheritable;
    EXPECT_EQ(result.errors, "oops");

    const auto killed = BoundedProcess::run(shell("kill -9 $$"));
    EXPECT_TRUE(killed.finishedInLimits());
    // A program ended by a signal has no exit code, yet it still counts as finished within the
    // limits.
    EXPECT_EQ(killed.exitCode, std::nullopt);
}

// A missing program and a missing working folder are both reported as not launched, instead of as
// an exit code of the child.
TEST(BoundedProcess, launchFailures)
{
    BoundedProcess::Request missing = shell("exit 0");
    missing.executable = "/nonexistent/gh";
    EXPECT_FALSE(BoundedProcess::run(missing).launched);
    EXPECT_FALSE(BoundedProcess::run(shell("exit 0", "/nonexistent/folder")).launched);
}

TEST(BoundedProcess, outputLimits)
{
    BoundedProcess::Request flood = shell("head -c 5000 /dev/zero; exec sleep 30");
    flood.maxOutput = 1000;
    const auto stopped = BoundedProcess::run(flood);
    EXPECT_TRUE(stopped.outputOverflowed);
    EXPECT_FALSE(stopped.finishedInLimits());
    // One byte past the limit of 1000 is kept, which tells an overflow from output that fits
    // exactly.
    EXPECT_EQ(stopped.output.size(), 1001u);
    EXPECT_EQ(stopped.exitCode, std::nullopt);

    // Far more errors than a pipe holds are read and dropped, so the program does not stall on them.
    const auto noisy = BoundedProcess::run(shell("head -c 200000 /dev/zero | tr '\\0' e >&2; echo done"));
    EXPECT_TRUE(noisy.finishedInLimits());
    EXPECT_EQ(noisy.output, "done\n");
    // Errors are cut at 4096 bytes without counting as an overflow, unlike output.
    EXPECT_EQ(noisy.errors, std::string(4096, 'e'));
}

TEST(BoundedProcess, theDeadlineEndsTheWholeGroup)
{
    // A helper left holding the output keeps the run open until the deadline, then goes with the group.
    BoundedProcess::Request helper = shell("sleep 30 & echo $!");
    helper.timeout = 2;
    const auto left = BoundedProcess::run(helper);
    EXPECT_TRUE(left.timedOut);
    EXPECT_EQ(left.exitCode, 0) << "the program itself ended at once";
    ASSERT_EQ(pids(left.output).size(), 1u);
    EXPECT_TRUE(test::waitUntil([&] { return test::processEnded(pids(left.output)[0]); }));

    // A group that ignores SIGTERM is killed after the grace.
    BoundedProcess::Request stubborn = shell("trap '' TERM; sleep 30 & echo $!; echo $$; wait");
    // An ignored signal stays ignored in child processes, so the sleep shrugs off SIGTERM as the
    // shell does. The script prints both ids, and both must be gone afterwards.
    stubborn.timeout = 2;
    const auto killed = BoundedProcess::run(stubborn);
    EXPECT_TRUE(killed.timedOut);
    EXPECT_EQ(killed.exitCode, std::nullopt);
    for (const pid_t pid : pids(killed.output))
        EXPECT_TRUE(test::waitUntil([&] { return test::processEnded(pid); })) << pid;
}

TEST(BoundedProcess, cancellationStopsRunsAtOnce)
{
    // Cancelled before the run starts, so the result does not hang on timing. The same object then
    // stops a second run too, as it has no way back.
    const BoundedProcess::Cancellation cancellation;
    cancellation.cancel();
    const auto result = BoundedProcess::run(shell("exec sleep 30"), &cancellation);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.finishedInLimits());
    const auto again = BoundedProcess::run(shell("exec sleep 30"), &cancellation);
    EXPECT_TRUE(again.cancelled) << "for good";
}
