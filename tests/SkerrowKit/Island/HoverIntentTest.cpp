/*
 * Drives HoverIntent through pointer, hold, pin, drag and click calls on a hand-moved clock and
 * checks when the island opens and closes. The first tests check the clock itself, because the
 * later ones rely on its order and its cancelling. After that each test builds a Fixture, makes
 * calls and advances the clock in seconds. Results come from the intent's state or from a log that
 * two callbacks fill with times in milliseconds.
 */
#include "SkerrowKit/Island/HoverIntent.h"

#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace skerrow;
using skerrow::test::ManualScheduler;

namespace {

/// An intent on a manual clock that records every reported change with the time it happened.
struct Fixture {
    // Declared before the intent, whose initialiser reads it. The shared pointer also lets a test
    // destroy the intent and go on advancing the clock.
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    std::unique_ptr<HoverIntent> intent = std::make_unique<HoverIntent>(clock, HoverIntent::defaultCloseDelay);
    std::vector<std::string> events;

    Fixture()
    {
        // Both callbacks capture this, so a Fixture has to stay where it was built; a moved one
        // would still log into the old object.
        intent->onChange = [this](bool open) { record(open ? "open" : "closed"); };
        intent->onPrimingChange = [this](bool on) { record(on ? "priming" : "primed off"); };
    }
    void record(const std::string& what)
    {
        // Milliseconds keep the log readable and immune to floating-point noise.
        events.push_back(what + "@" + std::to_string(static_cast<long>(clock->now() * 1000 + 0.5)));
    }
    HoverIntent& operator*() { return *intent; }
    HoverIntent* operator->() { return intent.get(); }
};

using Events = std::vector<std::string>;

}  // namespace

TEST(ManualScheduler, runsWorkInDeadlineOrderOnlyWhenAdvanced)
{
    ManualScheduler clock;
    std::vector<std::string> ran;
    clock.schedule(0.2, [&] { ran.push_back("b"); });
    clock.schedule(0.1, [&] { ran.push_back("a"); });
    clock.schedule(0, [&] { ran.push_back("now1"); });
    // A negative delay counts as 0, and equal deadlines run in the order they were scheduled, so
    // now1 comes before now2.
    clock.schedule(-1, [&] { ran.push_back("now2"); });
    EXPECT_TRUE(ran.empty()) << "a delay of 0 must not run inside the caller";
    EXPECT_EQ(clock.deadlines(), (std::vector<double>{0, 0, 0.1, 0.2}));

    clock.advance(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"now1", "now2"}));
    clock.advance(0.15);
    EXPECT_EQ(ran.back(), "a");
    EXPECT_DOUBLE_EQ(clock.now(), 0.15);
    clock.advance(1);
    EXPECT_EQ(ran.back(), "b");
    EXPECT_EQ(clock.pending(), 0u);
}

TEST(ManualScheduler, workScheduledByWorkRunsWhenDueWithinTheSameAdvance)
{
    ManualScheduler clock;
    std::vector<double> ranAt;
    clock.schedule(0.1, [&] {
        ranAt.push_back(clock.now());
        // Inside the work the clock reads the work's own deadline, 0.1, so this lands at 0.2 and
        // still runs in the advance to 0.3. A clock that jumped to 0.3 first would put it at 0.4.
        clock.schedule(0.1, [&] { ranAt.push_back(clock.now()); });
        clock.schedule(5, [&] { ranAt.push_back(clock.now()); });
    });
    clock.advance(0.3);
    ASSERT_EQ(ranAt.size(), 2u);
    EXPECT_DOUBLE_EQ(ranAt[0], 0.1);
    EXPECT_DOUBLE_EQ(ranAt[1], 0.2);
    EXPECT_EQ(clock.pending(), 1u);
}

TEST(ManualScheduler, cancelIsIdempotentAndSafeAfterRunningOrAfterTheClockIsGone)
{
    auto clock = std::make_unique<ManualScheduler>();
    int runs = 0;
    auto cancelFirst = clock->schedule(0.1, [&] { ++runs; });
    auto cancelSecond = clock->schedule(0.1, [&] { ++runs; });
    cancelFirst();
    cancelFirst();
    clock->advance(0.1);
    EXPECT_EQ(runs, 1);
    cancelSecond();  // after it ran
    auto cancelLater = clock->schedule(1, [&] { ++runs; });
    // The cancel function outlives its clock here, so calling it must not touch the destroyed
    // scheduler. Work still pending is dropped without running.
    clock.reset();
    cancelLater();
    EXPECT_EQ(runs, 1);
}

TEST(HoverIntent, twoEntriesWithinTheOpenDelayOpenOnceAfterTheFirst)
{
    Fixture f;
    f->openDelay = 0.09;
    f->hoverChanged(true);
    f.clock->advance(0.05);
    f->hoverChanged(true);
    EXPECT_EQ(f.clock->pending(), 1u) << "the second entry must neither restart nor add a schedule";
    EXPECT_TRUE(f->priming());
    // 0.05 + 0.039 stops 1 ms short of the first entry's deadline of 0.09. Had the second entry
    // restarted the delay, opening would come at 0.14.
    f.clock->advance(0.039);
    EXPECT_FALSE(f->expanded());
    f.clock->advance(0.001);
    EXPECT_TRUE(f->expanded());
    EXPECT_FALSE(f->priming());
    f.clock->advance(1);
    EXPECT_EQ(f.events, (Events{"priming@0", "primed off@90", "open@90"}));
}

TEST(HoverIntent, theOpenDelayCountsFromTheEntryNotFromTheWorkOfThePrimingListener)
{
    Fixture f;
    f->openDelay = 0.09;
    // A listener whose work takes 0.2 s of the clock, as a slow first read of a setting would.
    f->onPrimingChange = [&](bool on) {
        f.record(on ? "priming" : "primed off");
        // The advance happens inside hoverChanged, so the opening must already be scheduled when
        // this listener is called. Advancing only for true keeps the nested primed-off call from
        // moving the clock again.
        if (on) f.clock->advance(0.2);
    };
    f->hoverChanged(true);
    EXPECT_EQ(f.events, (Events{"priming@0", "primed off@90", "open@90"}));
}

TEST(HoverIntent, entryWithoutDelayOpensAtOnceWithoutPriming)
{
    for (double delay : {0.0, -1.0}) {
        SCOPED_TRACE(delay);
        Fixture f;
        f->openDelay = delay;
        // Opening has to happen inside this call: work scheduled with a delay of 0 would wait for
        // an advance, and none follows here.
        f->hoverChanged(true);
        EXPECT_TRUE(f->expanded());
        EXPECT_EQ(f.events, (Events{"open@0"}));
        EXPECT_EQ(f.clock->pending(), 0u);
    }
}

TEST(HoverIntent, leavingWithinTheOpenDelayNeverOpens)
{
    Fixture f;
    f->openDelay = 0.09;
    f->hoverChanged(true);
    f.clock->advance(0.03);
    f->hoverChanged(false);
    f.clock->advance(1);
    EXPECT_FALSE(f->expanded());
    EXPECT_FALSE(f->priming());
    // The close scheduled on exit runs harmlessly while closed.
    EXPECT_EQ(f.events, (Events{"priming@0", "primed off@30"}));
}

TEST(HoverIntent, exitClosesAfterTheCloseDelayUnlessThePointerComesBack)
{
    Fixture f;
    f->hoverChanged(true);
    f->hoverChanged(false);
    f.clock->advance(0.1);
    // This cancels the close due at 0.15. The clock then reaches 1.1, so the later exit closes at
    // 1.1 + 0.3 = 1.4 s.
    f->hoverChanged(true);  // back within the close delay
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());

    f->closeDelay = 0.3;
    f->hoverChanged(false);
    f.clock->advance(0.299);
    EXPECT_TRUE(f->expanded());
    f.clock->advance(0.001);
    EXPECT_FALSE(f->expanded());
    EXPECT_EQ(f.events, (Events{"open@0", "closed@1400"}));
}

TEST(HoverIntent, anOpenNobodyAskedForClosesAfterItsTimeUnlessThePointerComes)
{
    // Opened for 10 s with the pointer elsewhere (or over the island), then what happens at 3 s.
    const struct {
        const char* name;
        bool hovering;
        std::function<void(HoverIntent&)> at3;
        Events events;
    } rows[] = {
        {"nobody comes", false, nullptr, {"open@0", "closed@10000"}},
        {"the pointer was over it", true, nullptr, {"open@0"}},
        {"the pointer comes and stays", false, [](HoverIntent& i) { i.hoverChanged(true); }, {"open@0"}},
        {"the pointer comes and goes",
         false,
         [](HoverIntent& i) {
             i.hoverChanged(true);
             // The exit starts the normal close delay of 0.15 s, giving 3150 ms; the 10 s limit no
             // longer counts once the pointer has come.
             i.hoverChanged(false);
         },
         {"open@0", "closed@3150"}},
        {"something holds it", false, [](HoverIntent& i) { i.hold(); }, {"open@0"}},
        {"pinned", false, [](HoverIntent& i) { i.setPinned(true, false); }, {"open@0"}},
        {"a click elsewhere", false, [](HoverIntent& i) { i.clickedOutside(); }, {"open@0", "closed@3000"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        f->openFor(10, row.hovering);
        f.clock->advance(3);
        if (row.at3) row.at3(*f);
        // Goes far past the 10 s limit, so a row without a close proves that it was cancelled and
        // not just late.
        f.clock->advance(60);
        EXPECT_EQ(f.events, row.events);
    }
}

TEST(HoverIntent, holdsKeepTheIslandOpenUntilTheLastRelease)
{
    Fixture f;
    f->hold();
    EXPECT_TRUE(f->expanded()) << "the first hold opens";
    f->hold();
    f->release(false);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
    EXPECT_EQ(f->holds(), 1);
    f->release(false);
    EXPECT_EQ(f.clock->pending(), 1u) << "the last release schedules the close";
    f.clock->advance(0.15);
    EXPECT_FALSE(f->expanded());

    f->release(false);
    EXPECT_EQ(f->holds(), 0) << "a release without holds is ignored";
    EXPECT_EQ(f.clock->pending(), 0u);
}

TEST(HoverIntent, holdsBlockPointerExitAndTheLastReleaseOverTheIslandKeepsItOpen)
{
    Fixture f;
    f->hold();
    f->hoverChanged(false);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
    f->release(true);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
}

TEST(HoverIntent, pinIgnoresExitsUntilUnpinnedAndClickOutsideStillCloses)
{
    Fixture f;
    f->setPinned(true, true);
    EXPECT_TRUE(f->expanded());
    f->hoverChanged(false);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());

    // Unpinning with the pointer elsewhere acts like an exit: it closes after the close delay of
    // 0.15 s, not at once.
    f->setPinned(false, false);
    f.clock->advance(0.149);
    EXPECT_TRUE(f->expanded());
    f.clock->advance(0.001);
    EXPECT_FALSE(f->expanded());

    f->setPinned(true, false);
    f->setPinned(false, true);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded()) << "unpinning over the island keeps it open";

    f->setPinned(true, true);
    f->clickedOutside();
    EXPECT_FALSE(f->expanded());
    EXPECT_FALSE(f->pinned());
}

TEST(HoverIntent, dragKeepsTheIslandOpenWhileTheButtonIsDown)
{
    Fixture f;
    bool buttonDown = true;
    f->isButtonDown = [&] { return buttonDown; };
    f->open();
    f->beginDrag();
    f->hoverChanged(false);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
    EXPECT_TRUE(f->dragging());

    buttonDown = false;
    // An exit during a drag asks isButtonDown. With the button up, this one ends the drag without
    // an endDrag call and schedules the close.
    f->hoverChanged(false);
    EXPECT_FALSE(f->dragging());
    f.clock->advance(0.15);
    EXPECT_FALSE(f->expanded());

    // Ending the drag outside schedules the close; inside it does not.
    f->open();
    f->beginDrag();
    f->endDrag(true);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
    f->beginDrag();
    f->endDrag(false);
    f.clock->advance(0.15);
    EXPECT_FALSE(f->expanded());
}

TEST(HoverIntent, beginDragCancelsAPendingClose)
{
    Fixture f;
    f->open();
    f->hoverChanged(false);
    f->beginDrag();
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
    f->clickedOutside();
    EXPECT_TRUE(f->expanded()) << "a click outside during a press does not close";
}

TEST(HoverIntent, switchedOffHoverAndExitLeaveTheExplicitRequests)
{
    Fixture f;
    f->opensOnHover = false;
    f->closesOnExit = false;
    f->openDelay = 0.09;
    f->hoverChanged(true);
    f.clock->advance(1);
    EXPECT_FALSE(f->expanded());
    EXPECT_TRUE(f.events.empty());

    f->open();
    f->hoverChanged(false);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
    f->clickedOutside();
    EXPECT_FALSE(f->expanded());
    f->hold();
    EXPECT_TRUE(f->expanded());
    // The last release follows closesOnExit too, so no close is scheduled although the pointer is
    // elsewhere.
    f->release(false);
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
    f->close();
    EXPECT_FALSE(f->expanded());
    f->setPinned(true, false);
    EXPECT_TRUE(f->expanded());
}

TEST(HoverIntent, openAndCloseCancelPendingWorkAndEndPriming)
{
    Fixture f;
    f->openDelay = 0.09;
    f->hoverChanged(true);
    f->close();
    f.clock->advance(1);
    EXPECT_FALSE(f->expanded());
    EXPECT_EQ(f.events, (Events{"priming@0", "primed off@0"}));

    f->hoverChanged(true);
    f->open();
    EXPECT_EQ(f.clock->pending(), 0u);
    f->hoverChanged(false);
    // Opening an already open island still matters: it cancels the close pending from the exit,
    // yet reports no second open.
    f->open();
    f.clock->advance(1);
    EXPECT_TRUE(f->expanded());
    EXPECT_EQ(f.events, (Events{"priming@0", "primed off@0", "priming@1000", "primed off@1000", "open@1000"}));
}

TEST(HoverIntent, closeClearsPinAndDrag)
{
    Fixture f;
    f->setPinned(true, true);
    f->beginDrag();
    // Unlike clickedOutside, which does nothing during a drag, this closes in any case and drops
    // the pin and the drag with it.
    f->close();
    EXPECT_FALSE(f->pinned());
    EXPECT_FALSE(f->dragging());
    EXPECT_FALSE(f->expanded());
}

TEST(HoverIntent, scheduledWorkDoesNothingOnceTheIntentIsGone)
{
    Fixture f;
    f->openDelay = 0.09;
    f->hoverChanged(true);
    // Replaces the logger so that an opening at 0.09 would fail the test. FAIL returns from its
    // function, so it needs a lambda returning void.
    f.intent->onChange = [](bool) { FAIL() << "work ran on a destroyed intent"; };
    f.intent.reset();
    f.clock->advance(1);

    // The second fixture covers the other kind of pending work: a close due at 0.15 must not reach
    // the destroyed intent or add to the log.
    Fixture g;
    g->open();
    g->hoverChanged(false);
    g.intent.reset();
    g.clock->advance(1);
    EXPECT_EQ(g.events, (Events{"open@0"}));
}
