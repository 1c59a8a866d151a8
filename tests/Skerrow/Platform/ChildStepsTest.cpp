#include "Skerrow/Platform/ChildSteps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <unistd.h>

using namespace skerrow;
using End = ChildSteps::End;

namespace {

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

std::vector<Ended> run(const std::vector<ChildSteps::Step>& steps, ChildSteps::Bounds bounds,
                       const std::function<bool()>& stop = {}, bool* finished = nullptr)
{
    std::vector<Ended> ended;
    const bool whole = ChildSteps::run(
        steps.size(), [&steps](std::size_t index) { return steps[index](index); },
        [&ended](std::size_t index, End end, std::string result) {
            ended.push_back({index, end, std::move(result)});
        },
        bounds, stop);
    if (finished) *finished = whole;
    return ended;
}

std::string spin(std::size_t)
{
    for (volatile std::uint64_t n = 0;; n = n + 1) {}
}

}  // namespace

TEST(ChildSteps, aStepPastItsProcessorTimeOrWhoseChildDiesIsGivenUpAndTheRestGoOn)
{
    const auto answer = [](std::size_t index) { return "passo " + std::to_string(index); };
    const auto die = [](std::size_t) -> std::string {
        ::raise(SIGKILL);
        return {};
    };
    // A large result comes whole.
    const auto large = [](std::size_t) { return std::string(3 << 20, 'x'); };
    bool finished = false;
    const auto ended = run({answer, spin, answer, die, large, answer}, {.cpuSeconds = 0.5, .wallSeconds = 600}, {},
                           &finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(ended, (std::vector<Ended>{{0, End::done, "passo 0"},
                                         {1, End::tooSlow, ""},
                                         {2, End::done, "passo 2"},
                                         {3, End::crashed, ""},
                                         {4, End::done, std::string(3 << 20, 'x')},
                                         {5, End::done, "passo 5"}}));
}

TEST(ChildSteps, aStepThatWaitsForeverIsGivenUpAtTheClocksBound)
{
    const auto wait = [](std::size_t) -> std::string {
        ::pause();
        return {};
    };
    EXPECT_EQ(run({wait}, {.cpuSeconds = 600, .wallSeconds = 1}), (std::vector<Ended>{{0, End::tooSlow, ""}}));
}

TEST(ChildSteps, aStopEndsTheRunAtOnceWhateverTheStepDoes)
{
    for (const int yesAt : {1, 2, 5}) {
        int asked = 0;
        bool finished = true;
        const auto ended = run(
            {spin, spin}, {}, [&] { return ++asked >= yesAt; }, &finished);
        EXPECT_FALSE(finished) << yesAt;
        EXPECT_EQ(asked, yesAt);
        EXPECT_TRUE(ended.empty()) << yesAt;
    }
}
