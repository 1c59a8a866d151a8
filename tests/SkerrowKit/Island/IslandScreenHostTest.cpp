/*
 * Covers which screen hosts the island, when it may move to another, what the remaining screens
 * show, and how bursts of screen changes are merged. Screens are identified by keys made from
 * their names, and the host is chosen from those keys, the stored mode and each screen's top
 * inset. Moves depend on the time of the last one, which used() records. Times are passed in as
 * arguments, so the tests never wait on a real clock.
 */
#include "SkerrowKit/Island/IslandScreenHost.h"
#include "SkerrowKit/Island/ScreenMode.h"
#include "SkerrowKit/Island/ScreenRelayoutCoalescer.h"
#include "tests/SkerrowKit/Island/GeometryPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skerrow;
using Step = IslandScreenHost::MoveStep;

namespace {
const std::vector<std::string> names = {"Built-in", "DELL U2720Q", "DELL U2720Q", "DELL U2720Q"};
}  // namespace

// A recognised mode wins over the older screen name. Without one, a non-empty name means choose,
// and a missing or empty name means all.
TEST(ScreenMode, resolveFromTheStoredModeAndAnOlderScreenName)
{
    EXPECT_EQ(ScreenModes::resolve(std::nullopt, "DELL"), ScreenMode::choose);
    EXPECT_EQ(ScreenModes::resolve("main", "DELL"), ScreenMode::main);
    EXPECT_EQ(ScreenModes::resolve("banana", std::nullopt), ScreenMode::all);
    EXPECT_EQ(ScreenModes::resolve("banana", ""), ScreenMode::all);
    EXPECT_EQ(ScreenModes::resolve("Main", "DELL"), ScreenMode::choose);  // raw values are exact
    EXPECT_EQ(ScreenModes::title(ScreenMode::choose), "Escolher…");
}

// The first screen of a name keeps it bare and later ones count from #2, so a key depends on the
// order of the list.
TEST(IslandScreenHost, repeatedNamesGetNumberedKeys)
{
    EXPECT_EQ(IslandScreenHost::keys(names),
              (std::vector<std::string>{"Built-in", "DELL U2720Q", "DELL U2720Q #2", "DELL U2720Q #3"}));
    EXPECT_EQ(IslandScreenHost::keys({"A", "B", "A"}), (std::vector<std::string>{"A", "B", "A #2"}));
    EXPECT_TRUE(IslandScreenHost::keys({}).empty());
}

// The fallback order is the screen with a top inset, then the main index, then the first screen;
// an empty list gives no index.
TEST(IslandScreenHost, hostIndexByMode)
{
    struct Case {
        const char* name;
        ScreenMode mode;
        std::optional<std::string> lastUsed;
        std::optional<std::string> chosen;
        std::vector<std::string> names;
        std::vector<double> safeTops;
        std::optional<std::size_t> mainIndex;
        std::optional<std::size_t> expected;
    };
    // Their keys are "Built-in", "DELL" and "DELL #2", so a last used "DELL #2" means index 2. A
    // chosen value is matched as a name instead, so "DELL #2" matches nothing there and falls
    // back.
    const std::vector<std::string> three = {"Built-in", "DELL", "DELL"};
    const Case cases[] = {
        {"all: the last used key", ScreenMode::all, "DELL #2", std::nullopt, three, {32, 0, 0}, 0, 2},
        {"all: unplugged falls back to the notch", ScreenMode::all, "LG", std::nullopt, three, {0, 32, 0}, 0, 1},
        {"all: nothing used yet", ScreenMode::all, std::nullopt, std::nullopt, three, {0, 0, 0}, 2, 2},
        {"choose: first of that name", ScreenMode::choose, std::nullopt, "DELL", three, {32, 0, 0}, 0, 1},
        {"choose: a key is no name", ScreenMode::choose, std::nullopt, "DELL #2", three, {32, 0, 0}, 0, 0},
        {"choose: the one of that name used last", ScreenMode::choose, "DELL #2", "DELL", three, {32, 0, 0}, 0, 2},
        {"choose: used last under another name", ScreenMode::choose, "Built-in", "DELL", three, {32, 0, 0}, 0, 1},
        {"choose: empty name is main", ScreenMode::choose, "DELL", "", three, {0, 0, 0}, 2, 2},
        {"main ignores the choice", ScreenMode::main, "DELL", "DELL", three, {32, 0, 0}, 1, 0},
        {"main: no notch, no main", ScreenMode::main, std::nullopt, std::nullopt, three, {0, 0, 0}, std::nullopt, 0},
        {"main: no screens", ScreenMode::main, std::nullopt, std::nullopt, {}, {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IslandScreenHost host(c.lastUsed);
        EXPECT_EQ(host.hostIndex(c.mode, c.chosen, c.names, c.safeTops, c.mainIndex), c.expected);
    }
    // Without a last used key, the first DELL wins; the absent LG falls back to the screen with
    // the inset of 32, not to main index 0.
    EXPECT_EQ(ScreenChoice::index("DELL", three, {32, 0, 0}, 0), 1u);
    EXPECT_EQ(ScreenChoice::index("LG", three, {0, 0, 32}, 0), 2u);
}

// The host is left out of its own list, so host 1 of 3 gives 0 and 2. Without a host the list is
// empty, even in mode all.
TEST(IslandScreenHost, presenceOnEveryOtherScreenOnlyInModeAll)
{
    EXPECT_EQ(IslandScreenHost::presenceIndices(ScreenMode::all, 1, 3), (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(IslandScreenHost::presenceIndices(ScreenMode::all, 0, 1).empty());
    EXPECT_TRUE(IslandScreenHost::presenceIndices(ScreenMode::main, 1, 3).empty());
    EXPECT_TRUE(IslandScreenHost::presenceIndices(ScreenMode::all, std::nullopt, 3).empty());
}

TEST(IslandScreenHost, movesWaitForTheCooldownAndForTheIslandToClose)
{
    IslandScreenHost host;
    // Starts the cooldown at 10. The cases below are measured from it, and it ends at 11.
    host.used("A", 10);
    EXPECT_EQ(host.movedAt, 10);

    struct Case {
        const char* name;
        std::string target;
        bool open;
        // The trailing underscore is there because explicit is a C++ keyword.
        bool explicit_;
        double at;
        Step expected;
    };
    // Staying on the host is decided first, even when open. An open island then waits, or closes
    // first on a click. Once it is closed, only a resting pointer has to sit out the cooldown in
    // step().
    const Case cases[] = {
        {"to the host, even open", "A", true, false, 10.5, Step::stay},
        {"open, resting", "B", true, false, 20, Step::wait},
        {"open, clicked", "B", true, true, 20, Step::closeFirst},
        {"resting 0.5 s after a move", "B", false, false, 10.5, Step::wait},
        {"clicked 0.5 s after a move", "B", false, true, 10.5, Step::move},
        {"resting once the second is over", "B", false, false, 11, Step::move},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host.step(c.target, "A", c.open, c.explicit_, c.at), c.expected);
    }
    // With no earlier move there is no cooldown to wait for, so even time 0 allows a move.
    EXPECT_EQ(IslandScreenHost().step("B", std::nullopt, false, false, 0), Step::move);

    EXPECT_FALSE(host.canMove("B", "A", false, 10.5));  // the cooldown holds for explicit moves too
    // The limit is inclusive: exactly one second after the move at 10 is enough.
    EXPECT_TRUE(host.canMove("B", "A", false, 11));
    EXPECT_FALSE(host.canMove("B", "A", true, 30));
    EXPECT_FALSE(host.canMove("A", "A", false, 30));

    // Using the same screen again does not restart the cooldown; a new one does.
    host.used("A", 10.8);
    EXPECT_EQ(host.movedAt, 10);
    host.used("B", 12);
    EXPECT_EQ(host.lastUsed, "B");
    EXPECT_EQ(host.movedAt, 12);

    // Overrides are dropped when the screen differs from the previous one or there was none, and
    // kept when it is the same.
    EXPECT_TRUE(IslandScreenHost::dropOverrides("A", std::nullopt));
    EXPECT_TRUE(IslandScreenHost::dropOverrides("A", "B"));
    EXPECT_FALSE(IslandScreenHost::dropOverrides("A", "A"));
}

TEST(IslandScreenHost, framesOnScreensThatDoNotHostTheIsland)
{
    // Frames are y-up, so the top edge is at 1080 - 28 = 1052, and centring gives x = (1920 - 200)
    // / 2 = 860. On the 600-wide screen below, the width shrinks to 150.
    EXPECT_EQ(IslandScreenHost::hitFrame(std::nullopt, Rect{0, 0, 1920, 1080}), (Rect{860, 1052, 200, 28}));
    EXPECT_EQ(IslandScreenHost::hitFrame(std::nullopt, Rect{0, 0, 600, 800}), (Rect{225, 772, 150, 28}));
    EXPECT_EQ(IslandScreenHost::hitFrame(Size{200, 32}, Rect{0, 0, 1512, 982}), (Rect{656, 950, 200, 32}));
    // A wing is added on each side, 200 + 2 * 100 = 400, and x includes the screen's own origin:
    // 1920 + (1920 - 400) / 2 = 2680.
    EXPECT_EQ(IslandScreenHost::mirrorFrame(std::nullopt, Rect{1920, 0, 1920, 1080}, 100), (Rect{2680, 1052, 400, 28}));
    EXPECT_EQ(IslandScreenHost::mirrorFrame(Size{200, 32}, Rect{0, 0, 1512, 982}, 72), (Rect{584, 950, 344, 32}));

    EXPECT_TRUE(IslandScreenHost::mirrors(ScreenMode::all, true));
    EXPECT_FALSE(IslandScreenHost::mirrors(ScreenMode::all, false));
    EXPECT_FALSE(IslandScreenHost::mirrors(ScreenMode::choose, true));
    EXPECT_TRUE(IslandScreenHost::showsHandle(false, NoNotchBarStyle::handle));
    // Unlike IslandFrame::handleVisible, where this style shows the bar, a screen without the
    // island gets the handle here.
    EXPECT_TRUE(IslandScreenHost::showsHandle(false, NoNotchBarStyle::alwaysVisible));
    EXPECT_FALSE(IslandScreenHost::showsHandle(false, NoNotchBarStyle::activityOnly));
    EXPECT_FALSE(IslandScreenHost::showsHandle(true, NoNotchBarStyle::handle));
}

TEST(ScreenRelayoutCoalescer, aBurstFiresOnceAfterCalmOrAtTheLatestAfterMaxWait)
{
    using S = ScreenRelayoutCoalescer::Step;
    // Calm time first, then the longest wait counted from the first request of a burst.
    ScreenRelayoutCoalescer coalescer(0.3, 1.5);
    const Date t0{1000};
    EXPECT_EQ(coalescer.poll(t0), S::idle());
    EXPECT_FALSE(coalescer.isPending());

    // request() returns the seconds left until the deadline, and poll() reports the same countdown
    // as a wait step. Firing clears the pending state, so a later poll is idle.
    EXPECT_NEAR(coalescer.request(t0), 0.3, 1e-9);
    EXPECT_TRUE(coalescer.isPending());
    const S early = coalescer.poll(t0 + 0.1);
    EXPECT_EQ(early.kind, S::Kind::wait);
    EXPECT_NEAR(early.seconds, 0.2, 1e-9);
    EXPECT_EQ(coalescer.poll(t0 + 0.3), S::fire());  // exactly at the deadline
    EXPECT_FALSE(coalescer.isPending());
    EXPECT_EQ(coalescer.poll(t0 + 0.4), S::idle());

    // Requests every 0.2 s push the deadline, but never past 1.5 s after the first.
    const Date t1{2000};
    double delay = 0;
    // The last request comes at 1.4. Calm alone would end at 1.7, but the cap at 1.5 leaves 0.1.
    // It also shows that the cap is counted from this burst's first request and not from the one
    // at t0.
    for (int i = 0; i <= 7; ++i) delay = coalescer.request(t1 + 0.2 * i);
    EXPECT_NEAR(delay, 0.1, 1e-9);
    EXPECT_NEAR(coalescer.poll(t1 + 1.45).seconds, 0.05, 1e-9);
    EXPECT_EQ(coalescer.poll(t1 + 1.5), S::fire());

    EXPECT_EQ(S::wait(0.2), S::wait(0.2));
    EXPECT_NE(S::wait(0.2), S::wait(0.3));
    // Steps compare by kind as well as seconds, so a wait of zero is still not idle.
    EXPECT_NE(S::wait(0), S::idle());
}
