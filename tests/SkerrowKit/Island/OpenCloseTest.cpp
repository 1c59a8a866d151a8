/*
 * Runs the island's opening, closing, resizing, hovering and clicking logic on a clock advanced by
 * hand, so delays are checked to the millisecond without real waiting. The timed tests make a
 * request, advance the clock, then check the object's state or a list of strings that its
 * callbacks filled, such as "expanded=1 openSpring@0". A request can act partly in the call itself
 * and partly in steps queued on the clock, so a check made before the first advance sees just the
 * former. The click, visibility and shell size tests at the end need no clock and compare plain
 * results.
 */
#include "SkerrowKit/Island/IslandClick.h"
#include "SkerrowKit/Island/IslandPointer.h"
#include "SkerrowKit/Island/IslandShell.h"
#include "SkerrowKit/Island/IslandShown.h"
#include "SkerrowKit/Island/IslandSizeChange.h"
#include "SkerrowKit/Island/OpenCloseCycle.h"
#include "SkerrowKit/Island/OpenCloseSequence.h"

#include "tests/SkerrowKit/Island/GeometryPrinters.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace skerrow;
using skerrow::test::ManualScheduler;

namespace {

using Events = std::vector<std::string>;

// The half added before the cast rounds to the nearest millisecond. A time summed from fractions,
// such as 0.049 + 0.001, could land just under 50 ms, and plain truncation would then log 49.
long ms(const ManualScheduler& clock) { return static_cast<long>(clock.now() * 1000 + 0.5); }

// Has no default label, so a compiler that warns about unhandled enumerators can point here when a
// field is added; until it gets a case it logs as "?".
std::string name(OpenCloseSequence::Field field)
{
    switch (field) {
    case OpenCloseSequence::Field::panelOpen: return "panelOpen";
    case OpenCloseSequence::Field::expanded: return "expanded";
    case OpenCloseSequence::Field::contentVisible: return "contentVisible";
    case OpenCloseSequence::Field::closing: return "closing";
    }
    return "?";
}

// The leading space belongs to the name, so the text can be appended straight after a value: none
// leaves "closing=0" as it is, openSpring gives "expanded=1 openSpring". The expected lists depend
// on that exact spacing.
std::string name(IslandAnimation animation)
{
    switch (animation) {
    case IslandAnimation::none: return "";
    case IslandAnimation::openSpring: return " openSpring";
    case IslandAnimation::closeSpring: return " closeSpring";
    case IslandAnimation::fade: return " fade";
    case IslandAnimation::contentIn: return " contentIn";
    case IslandAnimation::contentOut: return " contentOut";
    }
    return " ?";
}

/// A sequence on a manual clock that logs every assignment and hook with the time it happened.
struct Sequence {
    // Declared before the sequence, which is built from it: members are initialised in declaration
    // order, so moving this below would pass on a pointer not yet constructed.
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    bool reduceMotion = false;
    // The lambda reads the flag through this when it is called, so a test can set reduceMotion
    // after construction. The captured this also ties the fixture to its address: the callbacks of
    // a copy would still refer to the original.
    OpenCloseSequence sequence{clock, [this] { return reduceMotion; }};
    Events events;

    Sequence()
    {
        // An assignment logs as field, new value, animation and time, for instance
        // "contentVisible=0 contentOut@1000". Assignments and hooks share one list, so their order
        // relative to each other is checked along with their times.
        sequence.onAssign = [this](OpenCloseSequence::Field field, bool value, IslandAnimation animation) {
            log(name(field) + "=" + (value ? "1" : "0") + name(animation));
        };
        sequence.onHaptic = [this] { log("haptic"); };
        sequence.onOpening = [this] { log("opening"); };
        sequence.onRefresh = [this] { log("refresh"); };
        sequence.onPanelClosed = [this] { log("panelClosed"); };
    }
    void log(const std::string& what) { events.push_back(what + "@" + std::to_string(ms(*clock))); }
    /// The four drawn fields as "panelOpen expanded contentVisible closing".
    std::string phase() const
    {
        auto bit = [](bool b) { return b ? '1' : '0'; };
        // The braces build the string from a list of seven characters, so an island that is open
        // and settled reads "1 1 1 0".
        return {bit(sequence.panelOpen()),      ' ', bit(sequence.expanded()), ' ',
                bit(sequence.contentVisible()), ' ', bit(sequence.closing())};
    }
};

}  // namespace

// Walks one full open and close. The open sets the panel in the call, the shell in the next
// zero-length advance, the content at 50 ms and the refresh at 420 ms. The close, asked for at
// 1000 ms, hides the content in the call, the shell in the next advance, and releases the panel
// 500 ms after the request.
TEST(OpenCloseSequence, opensPanelFirstThenShellThenContentAndClosesInReverse)
{
    Sequence s;
    s.sequence.setExpanded(true);
    EXPECT_EQ(s.phase(), "1 0 0 0") << "the window takes its open size before anything is drawn open";
    // Advancing by zero runs the steps already due without moving time. The shell's step therefore
    // carries the same @0 stamp as the panel's, yet happens in a later turn.
    s.clock->advance(0);
    EXPECT_EQ(s.phase(), "1 1 0 0");
    // Stops 1 ms short of the content delay, and the next advance covers the rest, so the pair
    // pins the delay from both sides.
    s.clock->advance(0.049);
    EXPECT_EQ(s.phase(), "1 1 0 0");
    s.clock->advance(0.001);
    EXPECT_EQ(s.phase(), "1 1 1 0");
    // Brings the clock to 0.05 + 0.95 = 1 s, which stamps the close below with 1000 and lets the
    // refresh due at 420 ms run before it.
    s.clock->advance(0.95);

    s.sequence.setExpanded(false);
    EXPECT_EQ(s.phase(), "1 1 0 1");
    s.clock->advance(0);
    EXPECT_EQ(s.phase(), "1 0 0 1");
    s.clock->advance(0.499);
    EXPECT_EQ(s.phase(), "1 0 0 1") << "the panel keeps its open size while the shell closes";
    s.clock->advance(0.001);
    EXPECT_EQ(s.phase(), "0 0 0 0");

    // Comparing the whole list also fails on an extra or repeated event, which the phase checks
    // could miss. An open assigns closing=0 first, even though the flag was already false.
    EXPECT_EQ(s.events, (Events{
                            "closing=0@0",
                            "haptic@0",
                            "opening@0",
                            "panelOpen=1@0",
                            "expanded=1 openSpring@0",
                            "contentVisible=1 contentIn@50",
                            "refresh@420",
                            "closing=1@1000",
                            "haptic@1000",
                            "contentVisible=0 contentOut@1000",
                            "expanded=0 closeSpring@1000",
                            "panelOpen=0@1500",
                            "closing=0@1500",
                            "panelClosed@1500",
                        }));
}

// With reduced motion the shell and the content change together in a fade, instead of the content
// trailing by 50 ms. The refresh at 420 ms and the panel's release 500 ms after the close keep the
// times they have with motion.
TEST(OpenCloseSequence, reduceMotionCollapsesEachDirectionIntoOneFadedStep)
{
    Sequence s;
    s.reduceMotion = true;
    s.sequence.setExpanded(true);
    s.clock->advance(0);
    EXPECT_EQ(s.phase(), "1 1 1 0");
    s.clock->advance(1);
    s.sequence.setExpanded(false);
    // No advance is needed here: the shell already closes in the call itself, whereas with motion
    // it waits for the next turn.
    EXPECT_EQ(s.phase(), "1 0 0 1");
    s.clock->advance(1);
    EXPECT_EQ(s.events, (Events{
                            "closing=0@0",
                            "haptic@0",
                            "opening@0",
                            "panelOpen=1@0",
                            "expanded=1 fade@0",
                            "contentVisible=1 fade@0",
                            "refresh@420",
                            "closing=1@1000",
                            "haptic@1000",
                            "contentVisible=0 fade@1000",
                            "expanded=0 fade@1000",
                            "panelOpen=0@1500",
                            "closing=0@1500",
                            "panelClosed@1500",
                        }));
}

TEST(OpenCloseSequence, reversingCutsThePendingStepsOfTheOtherDirection)
{
    struct Case {
        const char* name;
        // Seconds between the open and the close. A negative value leaves the clock alone
        // altogether, which differs from 0, since an advance by zero would already open the shell.
        double openFor;
        const char* finalPhase;
        bool contentEverVisible;
    };
    // Closing in the turn of the open, within the content delay, and after the open settled.
    for (const Case& c : {Case{"same turn", -1, "0 0 0 0", false}, Case{"within 0.05 s", 0.03, "0 0 0 0", false},
                          Case{"after settling", 0.3, "0 0 0 0", true}}) {
        SCOPED_TRACE(c.name);
        Sequence s;
        bool contentSeen = false;
        // Keeps the fixture's own logger so the replacement can call it. Assigning onAssign
        // without this would leave the assignments out of the event list.
        auto log = s.sequence.onAssign;
        s.sequence.onAssign = [&](OpenCloseSequence::Field field, bool value, IslandAnimation animation) {
            if (field == OpenCloseSequence::Field::contentVisible && value) contentSeen = true;
            log(field, value, animation);
        };
        s.sequence.setExpanded(true);
        if (c.openFor >= 0) s.clock->advance(c.openFor);
        s.sequence.setExpanded(false);
        // Long enough for a surviving step of either direction to show itself: the open's last one
        // comes at 420 ms and the close's 500 ms after its request.
        s.clock->advance(2);
        EXPECT_EQ(s.phase(), c.finalPhase);
        EXPECT_EQ(contentSeen, c.contentEverVisible);
        EXPECT_EQ(s.clock->pending(), 0u);
        // The cases close after 300 ms at the latest, before the refresh is due, so finding one in
        // the log means its step outlived the close.
        EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "refresh@420"), 0) << "a close drops the refresh";
    }
}

// panelReady answers whether the panel is already drawn at its open size, and panelDrawn reports
// it later. A ready panel lets the shell open at 0 ms, and a report at 30 ms opens it at 30.
// Without any report it opens at 250 ms by itself, so a silent panel delays the open but doesn't
// block it.
TEST(OpenCloseSequence, theShellWaitsForThePanelDrawnAtItsOpenSize)
{
    struct Case {
        const char* name;
        bool readyAtOnce;
        /// Seconds after the open at which the panel is told drawn; negative for never.
        double drawnAfter;
        long shellAt;
    };
    // The frame that resizes the window holds the main thread: it must not also be the open's first.
    for (const Case& c : {Case{"already drawn", true, -1, 0}, Case{"drawn a frame later", false, 0.03, 30},
                          Case{"never told", false, -1, 250}}) {
        SCOPED_TRACE(c.name);
        Sequence s;
        bool ready = c.readyAtOnce;
        s.sequence.panelReady = [&] { return ready; };
        s.sequence.setExpanded(true);
        s.clock->advance(0);
        if (c.drawnAfter >= 0) {
            s.clock->advance(c.drawnAfter);
            EXPECT_EQ(s.phase(), "1 0 0 0");
            // Set before the report, so that the panel reads as ready by the time panelDrawn runs.
            ready = true;
            s.sequence.panelDrawn();
        }
        s.clock->advance(1);
        EXPECT_EQ(s.phase(), "1 1 1 0");
        // With position 0, rfind can match at the start of the string alone, so it works as a
        // prefix test. The animation and the time behind the prefix are compared below.
        const auto shell = std::find_if(s.events.begin(), s.events.end(),
                                        [](const std::string& e) { return e.rfind("expanded=1", 0) == 0; });
        ASSERT_NE(shell, s.events.end());
        EXPECT_EQ(*shell, "expanded=1 openSpring@" + std::to_string(c.shellAt));
        EXPECT_EQ(std::count_if(s.events.begin(), s.events.end(),
                                [](const std::string& e) { return e.rfind("expanded=1", 0) == 0; }),
                  1)
            << "a late word from the panel opens nothing twice";
        // Arrives when everything has settled, so it must not queue a new step.
        s.sequence.panelDrawn();
        EXPECT_EQ(s.clock->pending(), 0u);
    }

    // A close while the open waits for the panel: the shell never opens, and the panel's word comes too late.
    Sequence s;
    // The panel stays unready and the close arrives at 100 ms, ahead of the 250 ms fallback.
    // Running on for 2 s passes the moment at which that fallback would have opened the shell.
    s.sequence.panelReady = [] { return false; };
    s.sequence.setExpanded(true);
    s.clock->advance(0.1);
    s.sequence.setExpanded(false);
    s.sequence.panelDrawn();
    s.clock->advance(2);
    EXPECT_EQ(s.phase(), "0 0 0 0");
    EXPECT_EQ(std::count_if(s.events.begin(), s.events.end(),
                            [](const std::string& e) { return e.rfind("expanded=1", 0) == 0; }),
              0);
}

TEST(OpenCloseSequence, thePagesCountTheirDelayFromTheShellOpeningNotFromTheViewsReaction)
{
    // The views react to the shell opening before control comes back (on a loaded machine for longer than the
    // pages' delay): the pages' step is already counting as they hear of it.
    Sequence s;
    std::vector<double> pendingAsTheViewsHear;
    s.sequence.onAssign = [&](OpenCloseSequence::Field field, bool value, IslandAnimation) {
        // Reads the clock's queue from inside the shell's own assignment. If the content step were
        // queued after this callback returned, a slow view would push the content back, and the
        // step would be missing from this snapshot.
        if (field == OpenCloseSequence::Field::expanded && value) pendingAsTheViewsHear = s.clock->deadlines();
    };
    s.sequence.setExpanded(true);
    s.clock->advance(0.2);
    // Deadlines are absolute clock times. The shell opens at 0, so the content's deadline equals
    // contentDelay itself; the tolerance absorbs floating-point error.
    EXPECT_TRUE(std::any_of(pendingAsTheViewsHear.begin(), pendingAsTheViewsHear.end(),
                            [](double at) { return std::abs(at - OpenCloseSequence::contentDelay) < 1e-9; }));
    EXPECT_EQ(s.phase(), "1 1 1 0");

    // A close in that reaction: the pages never come in.
    Sequence closed;
    closed.sequence.onAssign = [&](OpenCloseSequence::Field field, bool value, IslandAnimation animation) {
        closed.log(name(field) + "=" + (value ? "1" : "0") + name(animation));
        // Calls back into the sequence while it is still delivering the assignment. As the first
        // half shows, the content step is queued by then, so the close has to cancel it and can't
        // rely on coming first.
        if (field == OpenCloseSequence::Field::expanded && value) closed.sequence.setExpanded(false);
    };
    closed.sequence.setExpanded(true);
    closed.clock->advance(2);
    EXPECT_EQ(closed.phase(), "0 0 0 0");
    EXPECT_EQ(std::count_if(closed.events.begin(), closed.events.end(),
                            [](const std::string& e) { return e.rfind("contentVisible=1", 0) == 0; }),
              0);
}

// The close starts at 1000 ms and would release the panel at 1500; the reopening at 1300 falls
// inside that hold. Running on to 2300 passes the old deadline, so a release that was not
// cancelled would appear in the log.
TEST(OpenCloseSequence, reopeningWithinTheCloseHoldKeepsThePanelOpen)
{
    Sequence s;
    s.sequence.setExpanded(true);
    s.clock->advance(1);
    s.sequence.setExpanded(false);
    s.clock->advance(0.3);
    // Drops the events of the first round, so the loop below looks at the reopening alone.
    s.events.clear();
    s.sequence.setExpanded(true);
    s.clock->advance(1);
    EXPECT_EQ(s.phase(), "1 1 1 0");
    for (const auto& event : s.events) {
        EXPECT_NE(event.rfind("panelOpen=0", 0), 0u) << event;
        EXPECT_NE(event.rfind("panelClosed", 0), 0u) << event;
    }
}

// The haptic fires inside setExpanded(true), hence the count of 1 before the clock has moved. The
// close follows in the same turn, with the shell still closed, and adds none.
TEST(OpenCloseSequence, closeWhileTheShellIsClosedGivesNoTapAndNothingRunsAfterTheSequenceIsGone)
{
    // The test keeps its own reference, so the clock outlives the reset below and can still be
    // advanced over steps queued by the destroyed sequence.
    auto clock = std::make_shared<ManualScheduler>();
    int haptics = 0;
    auto sequence = std::make_unique<OpenCloseSequence>(clock, [] { return false; });
    sequence->onHaptic = [&] { ++haptics; };
    sequence->setExpanded(true);
    sequence->setExpanded(false);  // the shell never opened
    EXPECT_EQ(haptics, 1);
    sequence.reset();
    clock->advance(2);  // pending steps of a destroyed sequence do nothing
    EXPECT_EQ(haptics, 1);
}

namespace {
// Plays the part of Sequence for size changes: the drawn size and the panel's size are logged
// separately, so a test sees which moved first. The callbacks capture this, so the fixture must
// stay where it was built.
struct Sizes {
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    IslandSizeChange change;
    Events events;

    explicit Sizes(IslandSize initial)
        : change(
              clock, [] { return false; }, initial)
    {
        change.onDrawn = [this](IslandSize size, IslandAnimation animation) {
            events.push_back("drawn=" + std::string(IslandSizes::rawValue(size)) + name(animation) + "@" +
                             std::to_string(ms(*clock)));
        };
        change.onPanel = [this](IslandSize size) {
            events.push_back("panel=" + std::string(IslandSizes::rawValue(size)) + "@" + std::to_string(ms(*clock)));
        };
    }
};
}  // namespace

// Half is larger than normal here, so the first block is a shrink: the drawing changes at 0 ms and
// the window follows at 400. The second block grows, with the window ahead of the drawing. Setting
// the size that is already current logs nothing.
TEST(IslandSizeChange, theWindowGrowsFirstAndShrinksLast)
{
    {
        Sizes s(IslandSize::half);
        s.change.set(IslandSize::normal);
        s.clock->advance(1);
        EXPECT_EQ(s.events, (Events{"drawn=normal openSpring@0", "panel=normal@400"}));
    }
    {
        Sizes s(IslandSize::normal);
        s.change.set(IslandSize::large);
        // Checked before the clock moves, when the drawing has not grown yet. Both events below
        // are stamped 0, so the stamps alone would not show that the drawing waits for a later
        // step.
        EXPECT_EQ(s.change.drawn(), IslandSize::normal);
        s.clock->advance(1);
        EXPECT_EQ(s.events, (Events{"panel=large@0", "drawn=large openSpring@0"}));
    }
    {
        Sizes s(IslandSize::large);
        s.change.set(IslandSize::large);
        s.clock->advance(1);
        EXPECT_TRUE(s.events.empty());
    }
}

TEST(IslandSizeChange, quickChangesEndWithTheLastSizeAndNeverDrawLargerThanTheWindow)
{
    struct Case {
        const char* name;
        IslandSize initial;
        std::vector<IslandSize> requests;
        // Seconds to advance after a request; a negative value keeps all requests in one turn. The
        // 0.2 used below is half of the 400 ms for which a shrinking window keeps its size, so the
        // second request arrives while that step is pending.
        double gap;
        IslandSize last;
    };
    using enum IslandSize;
    for (const Case& c : {
             Case{"large then normal in one turn", normal, {large, normal}, -1, normal},
             Case{"half then large in one turn", normal, {half, large}, -1, large},
             Case{"normal then half during the shrink", half, {normal, half}, 0.2, half},
             Case{"normal then large during the shrink", half, {normal, large}, 0.2, large},
             Case{"large, normal, large in one turn", normal, {large, normal, large}, -1, large},
         }) {
        SCOPED_TRACE(c.name);
        Sizes s(c.initial);
        // Sample after every step: the drawn size must never exceed the window's.
        bool clipped = false;
        // Compares the enumerators as numbers, which relies on IslandSize listing its sizes in
        // ascending order. The flag stays set once raised, so one bad moment fails the case even
        // when the final sizes match.
        auto check = [&] { clipped |= static_cast<int>(s.change.drawn()) > static_cast<int>(s.change.panel()); };
        auto drawn = s.change.onDrawn;
        s.change.onDrawn = [&](IslandSize size, IslandAnimation a) {
            drawn(size, a);
            check();
        };
        // The window's callback is wrapped like the drawing's because either side can break the
        // rule: the drawing by growing too early, the window by shrinking too early.
        auto panel = s.change.onPanel;
        s.change.onPanel = [&](IslandSize size) {
            panel(size);
            check();
        };
        for (auto size : c.requests) {
            s.change.set(size);
            if (c.gap >= 0) s.clock->advance(c.gap);
        }
        s.clock->advance(1);
        EXPECT_EQ(s.change.drawn(), c.last);
        EXPECT_EQ(s.change.panel(), c.last);
        EXPECT_FALSE(clipped);
        EXPECT_EQ(s.clock->pending(), 0u);
    }
}

// A round waits 350 ms, opens, and closes 450 ms after the shell is reported open. With a lag of
// 0.3 s the first shell comes at 650, its close at 1100 and the next open at 1450: the lag shifts
// later events, but the open and closed phases keep their lengths.
TEST(OpenCloseCycle, eachRoundIsClosedThenOpenForTheirTimesCountedFromTheShellDrawnOpen)
{
    // How long after each open request the shell is drawn open: at once, or late behind a slow frame.
    for (const double shellLag : {0.0, 0.3}) {
        SCOPED_TRACE(shellLag);
        auto clock = std::make_shared<ManualScheduler>();
        OpenCloseCycle cycle(clock);
        Events events;
        cycle.open = [&] {
            events.push_back("open@" + std::to_string(ms(*clock)));
            // Here the report comes through the clock, while the next block makes it directly
            // inside open; the cycle has to cope with both.
            clock->schedule(shellLag, [&] {
                events.push_back("shell@" + std::to_string(ms(*clock)));
                cycle.shellOpened();
                cycle.shellOpened();  // a second report changes nothing
            });
        };
        cycle.close = [&] { events.push_back("close@" + std::to_string(ms(*clock))); };
        cycle.start(2);
        // Two rounds end at 2200 ms at the latest, so the rest of the 10 s would reveal a third
        // one.
        clock->advance(10);
        const long lag = static_cast<long>(shellLag * 1000);
        EXPECT_EQ(events,
                  (Events{"open@350", "shell@" + std::to_string(350 + lag), "close@" + std::to_string(800 + lag),
                          "open@" + std::to_string(1150 + lag), "shell@" + std::to_string(1150 + 2 * lag),
                          "close@" + std::to_string(1600 + 2 * lag)}));
    }

    {
        // The close's own work, however long, does not lengthen the closed phase: the next open is already set.
        auto clock = std::make_shared<ManualScheduler>();
        OpenCloseCycle cycle(clock);
        std::vector<double> nextOpens;
        cycle.open = [&] { cycle.shellOpened(); };
        // Captures the deadlines while close is still running. The next open must already be
        // queued, at 0.8 + 0.35 s, or time spent in close would be added to the closed phase.
        cycle.close = [&] { nextOpens = clock->deadlines(); };
        cycle.start(2);
        clock->advance(0.8);
        ASSERT_EQ(nextOpens.size(), 1u);
        EXPECT_NEAR(nextOpens[0], 0.8 + OpenCloseCycle::closedFor, 1e-9);
    }

    auto clock = std::make_shared<ManualScheduler>();
    OpenCloseCycle cycle(clock);
    int closes = 0;
    cycle.close = [&] { ++closes; };
    // Reported without a start, so no close may follow. The loop below checks that a count of 0 or
    // -2 leaves the queue empty.
    cycle.shellOpened();
    clock->advance(1);
    EXPECT_EQ(closes, 0) << "a shell opened by the user starts no round";
    for (int count : {0, -2}) {
        cycle.start(count);
        EXPECT_EQ(clock->pending(), 0u) << count;
    }
}

namespace {
// The order of the members matters: the intent is built from the clock, and the pointer from the
// intent.
struct Pointer {
    std::shared_ptr<ManualScheduler> clock = std::make_shared<ManualScheduler>();
    HoverIntent intent{clock, HoverIntent::defaultCloseDelay};
    IslandPointer pointer{intent};
};
}  // namespace

// hoverChanged answers with an optional: true on the entry that takes hold of the card, false on
// the exit that lets go, and nullopt when the hold does not change. The intent stays closed even a
// second later.
TEST(IslandPointer, aCardCatchesThePointerAndNeverOpensTheIsland)
{
    Pointer p;
    IslandPointer::Context card{.cardShowing = true};
    EXPECT_EQ(p.pointer.hoverChanged(true, card), true);
    EXPECT_TRUE(p.pointer.hovering());
    card.cardHovered = true;
    EXPECT_EQ(p.pointer.hoverChanged(true, card), std::nullopt) << "an entry while held holds nothing more";
    EXPECT_EQ(p.pointer.hoverChanged(false, card), false);
    EXPECT_FALSE(p.pointer.hovering());
    p.clock->advance(1);
    EXPECT_FALSE(p.intent.expanded());
}

TEST(IslandPointer, aDockDragKeepsEntriesFromTheIntent)
{
    Pointer p;
    p.intent.open();
    IslandPointer::Context drag{.dockDragging = true};
    EXPECT_EQ(p.pointer.hoverChanged(true, drag), std::nullopt);
    EXPECT_FALSE(p.pointer.hovering()) << "an entry during a drag changes nothing";
    // The entry during the drag was ignored, so hovering is set by hand to give the exit below
    // something to end.
    p.pointer.setHovering(true);
    p.pointer.hoverChanged(false, drag);
    EXPECT_FALSE(p.pointer.hovering());
    p.clock->advance(1);
    EXPECT_FALSE(p.intent.expanded()) << "leaving during a drag still closes";
}

// togglePin returns the new pin state. Unpinning with the pointer elsewhere starts the 150 ms
// close delay, bracketed here at 149 and 150 ms. Unpinning under the pointer leaves the island
// open, still so after a whole second.
TEST(IslandPointer, pinningOpensAndUnpinningAwayFromTheIslandClosesAfterTheDelay)
{
    Pointer p;
    EXPECT_TRUE(p.pointer.togglePin());
    EXPECT_TRUE(p.intent.expanded());
    EXPECT_FALSE(p.pointer.togglePin());
    p.clock->advance(0.149);
    EXPECT_TRUE(p.intent.expanded());
    p.clock->advance(0.001);
    EXPECT_FALSE(p.intent.expanded());

    // Unpinning under the pointer keeps it open; a click elsewhere closes even a pinned island.
    p.pointer.hoverChanged(true, {});
    p.pointer.togglePin();
    EXPECT_FALSE(p.pointer.togglePin());
    p.clock->advance(1);
    EXPECT_TRUE(p.intent.expanded());
    p.pointer.togglePin();
    // Closes in the call itself: the clock is not advanced before the next check, so no close
    // delay applies.
    EXPECT_FALSE(p.pointer.clickedOutside());
    EXPECT_FALSE(p.intent.expanded());
}

TEST(IslandClick, eachKindActsAsItsTableSays)
{
    // Home and the usage page are hidden, so resolving falls back to the first visible page.
    TabLayout tabs(std::nullopt, std::string("home,usage"));
    ASSERT_EQ(tabs.resolve(IslandTab::home), IslandTab::tray);

    // Puts a single item in the right slot and leaves the others empty, so the plan depends on
    // that item alone. For a notification, the symbol ends up as the app to activate.
    auto click = [&](ActivityKind kind, std::string id = "x", std::optional<std::string> symbol = std::nullopt) {
        ActivityLayout layout;
        layout.right = ActivityItem(std::move(id), kind, "", std::nullopt, std::move(symbol));
        return IslandClick::plan(layout, tabs);
    };
    // Starts from a click that carries the item's id and nothing else; with() then sets the fields
    // a case adds. Whole plans are compared, so a field set beyond those fails the case.
    auto expect = [](std::string id) {
        IslandClick c;
        c.itemID = std::move(id);
        return c;
    };

    struct Case {
        const char* name;
        IslandClick actual;
        IslandClick wanted;
    };
    std::vector<Case> cases;
    auto with = [](IslandClick c, auto&& edit) {
        edit(c);
        return c;
    };
    // A permission goes to Home although that tab is hidden, whereas a usage alert, whose page is
    // hidden too, falls back to the tray.
    cases.push_back({"permission opens Home even hidden", click(ActivityKind::permission),
                     with(expect("x"), [](auto& c) { c.tab = IslandTab::home; })});
    cases.push_back({"finished timer", click(ActivityKind::timerDone), with(expect("x"), [](auto& c) {
                         c.tab = IslandTab::timer;
                         c.finishTimer = true;
                     })});
    cases.push_back({"running timer", click(ActivityKind::timerRunning),
                     with(expect("x"), [](auto& c) { c.tab = IslandTab::timer; })});
    cases.push_back({"agent alert", click(ActivityKind::agentAlert),
                     with(expect("x"), [](auto& c) { c.tab = IslandTab::sessions; })});
    cases.push_back(
        {"agents", click(ActivityKind::agents), with(expect("x"), [](auto& c) { c.tab = IslandTab::sessions; })});
    cases.push_back({"meeting", click(ActivityKind::meeting, "meeting-7"), with(expect("meeting-7"), [](auto& c) {
                         c.meetingID = "meeting-7";
                         c.tab = IslandTab::tray;
                     })});
    cases.push_back({"low battery", click(ActivityKind::batteryLow, "battery-low"),
                     with(expect("battery-low"), [](auto& c) { c.remove = "battery-low"; })});
    cases.push_back({"usage alert on a hidden page", click(ActivityKind::usageAlert, "usage-alert"),
                     with(expect("usage-alert"), [](auto& c) {
                         c.tab = IslandTab::tray;
                         c.remove = "usage-alert";
                     })});
    cases.push_back(
        {"screenshot", click(ActivityKind::screenshot, "screenshot"), with(expect("screenshot"), [](auto& c) {
             c.tab = IslandTab::tray;
             c.remove = "screenshot";
         })});
    cases.push_back({"notification", click(ActivityKind::notification, "notification", "org.example.Chat"),
                     with(expect("notification"), [](auto& c) { c.activateApp = "org.example.Chat"; })});
    cases.push_back({"badge without a source", click(ActivityKind::appBadge), expect("x")});
    cases.push_back({"device", click(ActivityKind::device), expect("x")});
    // The kind says notification, yet the plan removes the item and asks for the access settings:
    // this id outranks the kind.
    cases.push_back({"access nudge, whatever its kind", click(ActivityKind::notification, "access.fullDisk"),
                     with(expect("access.fullDisk"), [](auto& c) {
                         c.remove = "access.fullDisk";
                         c.openAccessSettings = true;
                     })});
    cases.push_back({"nothing shown", IslandClick::plan(ActivityLayout(), tabs), IslandClick()});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.wanted);
        // The access nudge is the one case where opens() is false; even the empty layout, with no
        // item to act on, gives true.
        EXPECT_EQ(c.actual.opens(), !c.wanted.openAccessSettings);
    }
}

// Fills the slots from the weakest to the strongest and keeps the earlier ones, so a check shows
// the new slot winning over those already filled.
TEST(IslandClick, theRightItemWinsThenTheLeftThenTheUsageGlance)
{
    const TabLayout tabs;
    ActivityLayout layout;
    layout.usage = ActivityItem("usage", ActivityKind::usage, "");
    EXPECT_EQ(IslandClick::plan(layout, tabs).tab, IslandTab::usage);
    layout.left = ActivityItem("media", ActivityKind::media, "");
    EXPECT_EQ(IslandClick::plan(layout, tabs).itemID, "media");
    layout.right = ActivityItem("timer", ActivityKind::timerRunning, "");
    EXPECT_EQ(IslandClick::plan(layout, tabs).tab, IslandTab::timer);
}

// The mirror closes once the tab differs from mirrorPlace or the island is no longer expanded. The
// prompter may stay on the shortcuts tab and closes on Home, but no close is asked for when it
// isn't active.
TEST(IslandShown, theMirrorAndThePrompterStopWhereTheyAreNoLongerSeen)
{
    IslandShown::Input mirror{
        .expanded = true, .tab = IslandTab::home, .mirrorOpen = true, .mirrorPlace = IslandTab::home};
    EXPECT_FALSE(IslandShown::decide(mirror).closeMirror);
    mirror.tab = IslandTab::tray;
    EXPECT_TRUE(IslandShown::decide(mirror).closeMirror);
    mirror.tab = IslandTab::home;
    mirror.expanded = false;
    EXPECT_TRUE(IslandShown::decide(mirror).closeMirror);

    IslandShown::Input prompter{.expanded = true, .tab = IslandTab::shortcuts, .prompterActive = true};
    EXPECT_FALSE(IslandShown::decide(prompter).closePrompter);
    prompter.tab = IslandTab::home;
    EXPECT_TRUE(IslandShown::decide(prompter).closePrompter);
    prompter.prompterActive = false;
    EXPECT_FALSE(IslandShown::decide(prompter).closePrompter);
}

// A real notch of 200 by 32 grows to 204 by 34 when one of the three flags is set and keeps its
// size without them. With the second argument false, the size comes back unchanged whichever flag
// is set.
TEST(IslandShell, onlyARealNotchGrowsForTheRingARequestOrADrag)
{
    const Size notch{200, 32};
    EXPECT_EQ(IslandShell::shellSize(notch, true, false, false, false), notch);
    // The first element has to spell out std::tuple: the element type is deduced from it, and the
    // bare braces after it are converted to that type.
    for (auto [ring, attention, drop] : {std::tuple{true, false, false}, {false, true, false}, {false, false, true}}) {
        EXPECT_EQ(IslandShell::shellSize(notch, true, ring, attention, drop), (Size{204, 34}));
        EXPECT_EQ(IslandShell::shellSize({200, 28}, false, ring, attention, drop), (Size{200, 28}));
    }
    // Half is taken in both directions: 3000 by 2000 gives 1500 by 1000.
    EXPECT_EQ(IslandShell::openSize(IslandSize::half, {3000, 2000}, false), (Size{1500, 1000}));
}
