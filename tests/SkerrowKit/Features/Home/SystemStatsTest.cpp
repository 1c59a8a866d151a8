/*
 * Checks the arithmetic behind the system card against hand-worked numbers: shares of processor,
 * memory and disk, a bounded history, the parsing of Linux proc text, and the parts and graph
 * points a card of a given size gets. The parsers take the text itself rather than a path, so
 * malformed input can be written inline, and two fixtures are read from disk besides. A reading
 * that cannot be had is an empty optional, which the last stage turns into a dash.
 */
#include "SkerrowKit/Features/Home/SystemStats.h"
#include "SkerrowKit/Features/Home/ProcCounters.h"
#include "SkerrowKit/Features/Home/SystemCardLayout.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// The order here is user, system, idle, nice, unlike the kernel's cpu line, where nice comes
// second. It stands last so that cases without it can leave it out.
CPUTicks ticks(std::uint64_t user, std::uint64_t system, std::uint64_t idle, std::uint64_t nice = 0)
{
    return {.user = user, .system = system, .idle = idle, .nice = nice};
}

// Compares as text, so an absent value prints as "none" in a failure. std::to_string keeps six
// decimals, which also hides tiny rounding differences.
std::string shown(std::optional<double> value) { return value ? std::to_string(*value) : "none"; }

}  // namespace

TEST(SystemStats, cpuIsTheBusyShareOfTheTicksThatPassedOrNothing)
{
    struct Case {
        const char* name;
        CPUTicks from, to;
        std::optional<double> percent;
    };
    // In "400 ticks, 100 idle" the busy part is 300 of 400, or 75%. In "idle went down" the total
    // still grows from 70 to 240, so it is the falling idle counter alone that voids the reading.
    // In "idle beyond elapsed" the total moves only from 520 to 530 while idle gains 410, which
    // would give a negative share.
    const Case cases[] = {
        {"equal readings", ticks(10, 10, 10), ticks(10, 10, 10), std::nullopt},
        {"idle went down", ticks(10, 10, 50), ticks(100, 100, 40), std::nullopt},
        {"the total did not grow", ticks(10, 10, 10), ticks(20, 0, 10), std::nullopt},
        {"all idle", ticks(10, 10, 10), ticks(10, 10, 110), 0.0},
        {"none idle", ticks(10, 10, 10), ticks(60, 50, 10, 10), 100.0},
        {"400 ticks, 100 idle", ticks(0, 0, 0), ticks(200, 50, 100, 50), 75.0},
        // Another counter went back: the idle step is larger than the whole, which clamps to 0.
        {"idle beyond elapsed", ticks(500, 10, 10), ticks(100, 10, 420), 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(SystemStats::cpuPercent(c.from, c.to)), shown(c.percent)) << c.name;
}

TEST(SystemStats, memoryAndDiskShareOrNothingForAZeroTotal)
{
    EXPECT_EQ(SystemStats::memoryPercent(5, 0), std::nullopt);
    EXPECT_EQ(SystemStats::memoryPercent(25, 100), 25.0);
    EXPECT_EQ(SystemStats::memoryPercent(200, 100), 100.0);
    EXPECT_EQ(SystemStats::diskPercent(5, 0), std::nullopt);
    // Disk takes the free amount where memory takes the used one: 30 free of 120 leaves 90 used,
    // or 75%. More free than total therefore clamps to 0, not to 100.
    EXPECT_EQ(SystemStats::diskPercent(30, 120), 75.0);
    EXPECT_EQ(SystemStats::diskPercent(200, 100), 0.0);
    EXPECT_EQ(SystemStats::diskPercent(0, 100), 100.0);
}

TEST(SystemStats, theHistoryClampsEachValueAndKeepsTheLatestThirty)
{
    EXPECT_EQ(SystemStats::appending(std::nan(""), {}), std::vector<double>{0});
    EXPECT_EQ(SystemStats::appending(150, {}), std::vector<double>{100});
    EXPECT_EQ(SystemStats::appending(-5, {}), std::vector<double>{0});
    // Infinity counts as no number, like NaN, and becomes 0 instead of clamping to 100.
    EXPECT_EQ(SystemStats::appending(std::numeric_limits<double>::infinity(), {}), std::vector<double>{0});

    // The values 0 to 29 fill the history, so adding 42 pushes out the 0 and leaves 1 in front.
    std::vector<double> thirty(30);
    for (int i = 0; i < 30; ++i) thirty[std::size_t(i)] = i;
    const auto next = SystemStats::appending(42, thirty);
    ASSERT_EQ(next.size(), 30u);
    EXPECT_EQ(next.front(), 1);
    EXPECT_EQ(next.back(), 42);

    // A history that is already too long is cut to thirty as well, not just shortened by one.
    const auto fromForty = SystemStats::appending(42, std::vector<double>(40, 7));
    ASSERT_EQ(fromForty.size(), 30u);
    EXPECT_EQ(fromForty.back(), 42);
}

// System is 20 + irq 1 + softirq 2 + steal 3 = 26, and idle is 300 + iowait 7 = 307. The guest
// value of 50 is not added, because Linux already counts guest time within user. The cpu0 line
// that follows must not leak into the sum.
TEST(ProcCounters, theCpuLineCountsInterruptsAsBusyAndWaitingAsIdle)
{
    // user nice system idle iowait irq softirq steal guest guest_nice
    EXPECT_EQ(ProcCounters::cpuTicks("cpu  100 5 20 300 7 1 2 3 50 0\ncpu0 1 1 1 1\n"),
              (CPUTicks{.user = 100, .system = 26, .idle = 307, .nice = 5}));

    const auto captured = ProcCounters::cpuTicks(readFixture("Home/proc/stat"));
    ASSERT_TRUE(captured);
    EXPECT_GT(captured->idle, 0u);
}

TEST(ProcCounters, anUnexpectedCpuLineGivesNoReading)
{
    struct Case {
        const char* name;
        const char* stat;
        bool read;
    };
    // At least four numeric fields are needed and extra ones do no harm. One bad field voids the
    // whole reading, so a partial sum is never returned.
    const Case cases[] = {
        {"the four oldest fields only", "cpu 1 2 3 4\n", true},
        {"fields a later kernel adds", "cpu 1 2 3 4 5 6 7 8 9 10 11 12 13\n", true},
        {"three fields", "cpu 1 2 3\n", false},
        {"a word among the numbers", "cpu 1 2 x 4 5\n", false},
        {"a negative counter", "cpu 1 -2 3 4\n", false},
        {"a number too large", "cpu 1 2 3 99999999999999999999999\n", false},
        {"only per-processor lines", "cpu0 1 2 3 4\n", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcCounters::cpuTicks(c.stat).has_value(), c.read) << c.name;
}

TEST(ProcCounters, memoryInUseIsTheTotalLessWhatIsAvailable)
{
    // 1000 - 250 = 750 kB in use, given in bytes. MemFree plays no part: using it would give 990
    // kB.
    EXPECT_EQ(ProcCounters::memory("MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 250 kB\n"),
              (ProcCounters::Memory{.used = 750 * 1024, .total = 1000 * 1024}));
    // A container may report more available than there is: nothing in use, never a wrapped count.
    EXPECT_EQ(ProcCounters::memory("MemTotal: 1000 kB\nMemAvailable: 2000 kB\n"),
              (ProcCounters::Memory{.used = 0, .total = 1000 * 1024}));
    // Without MemAvailable there is no reading; MemFree does not stand in for it.
    EXPECT_EQ(ProcCounters::memory("MemTotal: 1000 kB\nMemFree: 10 kB\n"), std::nullopt);
    EXPECT_EQ(ProcCounters::memory("MemTotal: lots\nMemAvailable: 2 kB\n"), std::nullopt);
    EXPECT_EQ(ProcCounters::memory("MemTotal: 99999999999999999999 kB\nMemAvailable: 2 kB\n"), std::nullopt);

    const auto captured = ProcCounters::memory(readFixture("Home/proc/meminfo"));
    ASSERT_TRUE(captured);
    EXPECT_LT(captured->used, captured->total);
}

TEST(SystemCardLayout, theSizeDecidesHeaderBarsAccessoriesAndGraph)
{
    struct Case {
        double width, height;
        bool accessories;
        bool compact, bars, accessorySection, graph;
    };
    // Each row gives width, height and whether accessories exist, then the expected compact, bars,
    // accessory section and graph. 149x89 and 150x90 sit on either side of the compact limit, yet
    // 99x114 is not compact, so width alone does not decide. At 400x150 the accessories exist, but
    // neither their section nor the graph is shown.
    const Case cases[] = {
        {140, 80, true, true, false, false, false},  {300, 160, true, false, true, true, true},
        {300, 160, false, false, true, false, true}, {400, 150, true, false, true, false, false},
        {149, 89, false, true, false, false, false}, {150, 90, false, false, true, false, false},
        {200, 121, false, false, true, false, true}, {99, 114, false, false, false, false, false},
        {70, 73, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        const auto layout = SystemCardLayout::of(c.width, c.height, c.accessories);
        EXPECT_EQ(layout.compact, c.compact) << c.width << "x" << c.height;
        EXPECT_EQ(layout.bars, c.bars) << c.width << "x" << c.height;
        EXPECT_EQ(layout.accessories, c.accessorySection) << c.width << "x" << c.height;
        EXPECT_EQ(layout.graph, c.graph) << c.width << "x" << c.height;
        // Narrowness goes first: 70x73 is compact but gets 8, while the compact 140x80 gets 12.
        EXPECT_EQ(layout.padding, c.width < 100 ? 8 : c.compact ? 12 : 16) << c.width << "x" << c.height;
    }
}

TEST(SystemCardLayout, valuesRoundHalfAwayFromZeroOrShowADash)
{
    // Rounding to the nearest even number would give 42% here.
    EXPECT_EQ(SystemCardLayout::valueText(42.5), "43%");
    EXPECT_EQ(SystemCardLayout::valueText(0.4), "0%");
    EXPECT_EQ(SystemCardLayout::valueText(std::nullopt), "\u2013");
}

TEST(SystemCardLayout, theGraphPutsTheNewestValueAtTheRightEdge)
{
    EXPECT_TRUE(SystemCardLayout::graphPoints({}, 290, 100).empty());
    // Thirty slots span 29 gaps, so a width of 290 puts points 10 apart and two values land at 280
    // and 290. The vertical axis points down: 0% lies at y = 100 and 100% at y = 0.
    const auto two = SystemCardLayout::graphPoints({0, 100}, 290, 100);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], (Point{280, 100}));
    EXPECT_EQ(two[1], (Point{290, 0}));
    const auto full = SystemCardLayout::graphPoints(std::vector<double>(30, 50), 290, 100);
    EXPECT_EQ(full.front(), (Point{0, 50}));
    EXPECT_EQ(full.back(), (Point{290, 50}));
}
