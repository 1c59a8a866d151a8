/*
 * Runs lists of steps through ChildSteps, which carries them out in child processes so that a step
 * that hangs or dies does not take the caller along. Each step gets its index and a callback for
 * saying that it is getting on, and its result comes back with the way it ended. The steps here
 * burn processor time, sleep or kill themselves to reach each bound in turn. A separate stop
 * question can end the whole run, which then reports itself unfinished.
 */
#include "Skerrow/Platform/ChildSteps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <vector>

#include <unistd.h>

using namespace skerrow;
using End = ChildSteps::End;

namespace {

using Step = std::function<std::string(std::size_t, const std::function<void()>&)>;

// One reported step. Equality and printing let the tests compare whole lists and show the
// difference on a failure.
struct Ended {
    std::size_t index;
    End end;
    std::string result;
    bool operator==(const Ended&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Ended& e)
    {
        return out << e.index << " " << int(e.end) << " " << e.result;
    }
};

// Collects the reports in the order they arrive. ChildSteps::run() returns whether it went through
// the whole list, which is passed out through `finished` when the caller asks for it.
std::vector<Ended> run(const std::vector<Step>& steps, ChildSteps::Bounds bounds,
                       const std::function<bool()>& stop = {}, bool* finished = nullptr)
{
    std::vector<Ended> ended;
    const bool whole = ChildSteps::run(
        steps.size(),
        [&steps](std::size_t index, const std::function<void()>& gettingOn) { return steps[index](index, gettingOn); },
        [&ended](std::size_t index, End end, std::string result) {
            ended.push_back({index, end, std::move(result)});
        },
        bounds, stop);
    if (finished) *finished = whole;
    return ended;
}

// Processor time of the calling process, not time on the clock, so a busy machine does not make a
// step look slower than it is.
double processorSeconds()
{
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

/// Works for `seconds` of the processor, saying every hundredth of a second that it gets on unless `silent`.
std::string work(double seconds, const std::function<void()>& gettingOn, bool silent = false)
{
    // The end is measured from the time already used, so the amount of work is the same whatever
    // the process did before.
    const double end = processorSeconds() + seconds;
    double said = processorSeconds();
    while (processorSeconds() < end) {
        if (!silent && processorSeconds() > said + 0.01) {
            gettingOn();
            said = processorSeconds();
        }
    }
    return "trabalhou";
}

}  // namespace

TEST(ChildSteps, aStepPastItsProcessorTimeOrWhoseChildDiesIsGivenUpAndTheRestGoOn)
{
    const Step answer = [](std::size_t index, auto&) { return "passo " + std::to_string(index); };
    // Past the bound without a word, past the whole bound while getting on, and getting on well past the first.
    const Step stuck = [](std::size_t, auto& gettingOn) { return work(1e9, gettingOn, true); };
    const Step endless = [](std::size_t, auto& gettingOn) { return work(1e9, gettingOn); };
    // 0.8 seconds is past the 0.3 allowed without a word but within the 1.5 allowed in all, so
    // this step finishes because it keeps reporting.
    const Step long_ = [](std::size_t, auto& gettingOn) { return work(0.8, gettingOn); };
    const Step die = [](std::size_t, auto&) -> std::string {
        ::raise(SIGKILL);
        return {};
    };
    // A large result comes whole.
    const Step large = [](std::size_t, auto&) { return std::string(3 << 20, 'x'); };
    bool finished = false;
    // The wall bound of 600 seconds is out of reach, leaving the two processor bounds to decide.
    // Good steps stand between the bad ones to show that the run picks up again after each
    // failure.
    const auto ended = run({answer, stuck, answer, endless, long_, die, large, answer},
                           {.cpuSeconds = 1.5, .stuckSeconds = 0.3, .wallSeconds = 600}, {}, &finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(ended, (std::vector<Ended>{{0, End::done, "passo 0"},
                                         {1, End::tooSlow, ""},
                                         {2, End::done, "passo 2"},
                                         {3, End::tooSlow, ""},
                                         {4, End::done, "trabalhou"},
                                         {5, End::crashed, ""},
                                         {6, End::done, std::string(3 << 20, 'x')},
                                         {7, End::done, "passo 7"}}));
}

TEST(ChildSteps, aStepWhoseFirstChildFailsIsTriedOnceMoreInANewOne)
{
    // The first child of the step dies, as one that forked on another thread's lock would stall: the step is
    // asked again and comes whole.
    const std::string mark = testing::TempDir() + "child-steps-" + std::to_string(::getpid());
    // What a child changes in memory is lost with it, so a file carries the news to the second
    // try: it is created just before the first child dies.
    const Step once = [&mark](std::size_t, auto&) -> std::string {
        if (::access(mark.c_str(), F_OK) != 0) {
            if (FILE* file = std::fopen(mark.c_str(), "w")) std::fclose(file);
            ::raise(SIGKILL);
        }
        return "de novo";
    };
    EXPECT_EQ(run({once}, {}), (std::vector<Ended>{{0, End::done, "de novo"}}));
    ::unlink(mark.c_str());
}

TEST(ChildSteps, aStepThatWaitsForeverIsGivenUpAtTheClocksBound)
{
    // A paused process uses no processor time, so neither processor bound could ever end it and
    // the clock has to.
    const Step wait = [](std::size_t, auto&) -> std::string {
        ::pause();
        return {};
    };
    EXPECT_EQ(run({wait}, {.cpuSeconds = 600, .stuckSeconds = 600, .wallSeconds = 1}),
              (std::vector<Ended>{{0, End::tooSlow, ""}}));
}

TEST(ChildSteps, aStopEndsTheRunAtOnceWhateverTheStepDoes)
{
    const Step stuck = [](std::size_t, auto& gettingOn) { return work(1e9, gettingOn, true); };
    // The stop question is asked again and again while a step runs. Once it says yes it is not
    // asked further, and the step in progress is not reported.
    for (const int yesAt : {1, 2, 5}) {
        int asked = 0;
        // Starts as true so that the check below proves the run set it to false.
        bool finished = true;
        const auto ended = run(
            {stuck, stuck}, {}, [&] { return ++asked >= yesAt; }, &finished);
        EXPECT_FALSE(finished) << yesAt;
        EXPECT_EQ(asked, yesAt);
        EXPECT_TRUE(ended.empty()) << yesAt;
    }
}
