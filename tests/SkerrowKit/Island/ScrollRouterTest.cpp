/*
 * Feeds hand-built scroll events through ScrollRouter::route and compares the answer and the exact
 * sequence of calls made on a recording target. The target's flags supply the state the router
 * asks about, its action methods append text to calls, and tabSwipe and trackSwipe also return the
 * ownership that makes the router swallow an event. Flags must be set before route runs, and a
 * target serves a single event because calls is never cleared.
 */
#include "SkerrowKit/Island/ScrollRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skerrow;
using ScrollRouter::Answer;
using ScrollRouter::Event;

namespace {

std::string phaseName(SwipePhase phase)
{
    switch (phase) {
    case SwipePhase::began: return "began";
    case SwipePhase::changed: return "changed";
    case SwipePhase::ended: return "ended";
    case SwipePhase::momentum: return "momentum";
    }
    return "?";
}

// Cuts off the fraction, so -0.5 and 0 would read the same in the log. The events here use whole
// numbers for that reason to hold.
std::string number(double value) { return std::to_string(int(value)); }

/// Answers as its fields say and writes down every call it gets, in order.
struct RecordingTarget : ScrollRouter::Target {
    // The defaults describe a closed island with content, a free area under the pointer and no
    // owner for the gesture, so a test only flips what its case is about.
    bool open = false;
    bool reduce = false;
    bool zone = false;
    bool owner = false;
    bool content = true;
    bool scrollable = false;
    bool trackOwns = false;
    bool tabOwns = false;
    bool trackSwipeOwns = false;
    std::vector<std::string> calls;

    bool panelOpen() const override { return open; }
    double islandTop() const override { return 0; }
    // With islandTop at 0 this height places the lower limit of the top band at 28 + 6 = 34, which
    // the rows at y 33 and 34 rely on.
    double collapsedHeight() const override { return 28; }
    bool reduceMotion() const override { return reduce; }
    bool inTrackZone(Point) const override { return zone; }
    bool gestureHasOwner(Point) const override { return owner; }
    bool hasContent() const override { return content; }
    bool overScrollableArea(Point) const override { return scrollable; }

    void releaseGestures() override { calls.push_back("release"); }
    void swipe(bool began, double dx, double dy) override
    {
        // A start is logged without its deltas. The router reports the movement of a first event
        // in a separate swipe call, which gives a second entry.
        calls.push_back(began ? "swipe began" : "swipe " + number(dx) + "," + number(dy));
    }
    void trackBegin() override { calls.push_back("track begin"); }
    void trackEnd() override { calls.push_back("track end"); }
    bool trackOwnsGesture() const override { return trackOwns; }
    bool tabSwipe(SwipePhase phase, double dx, double dy, bool reduceMotion) override
    {
        // The call is logged whatever the answer, so a row can tell a recogniser that was asked
        // and declined from one that was not asked.
        calls.push_back("tab " + phaseName(phase) + " " + number(dx) + "," + number(dy) +
                        (reduceMotion ? " still" : ""));
        return tabOwns;
    }
    bool trackSwipe(double dx, double dy) override
    {
        calls.push_back("track " + number(dx) + "," + number(dy));
        return trackSwipeOwns;
    }
    void closeByScroll(double dy) override { calls.push_back("close " + number(dy)); }
};

// The default y of 10 lies in the top band, and the body tests pass 100. The momentum helper
// defaults to 100 instead, so it lands in the body unless told otherwise.
Event changed(double dx, double dy, double y = 10) { return {.dx = dx, .dy = dy, .location = {100, y}}; }
Event began(double dx, double dy, double y = 10) { return {.began = true, .dx = dx, .dy = dy, .location = {100, y}}; }
Event ended(double y = 10) { return {.ended = true, .location = {100, y}}; }
Event momentum(double dx, double dy, double y = 100)
{
    return {.momentum = true, .dx = dx, .dy = dy, .location = {100, y}};
}

}  // namespace

TEST(ScrollRouter, onlyTrackpadEventsOverThePanelWithGesturesOnReachTheRecognisers)
{
    struct Row {
        const char* what;
        Event event;
        bool enabled;
        std::vector<std::string> calls;
    };
    // Both this event and the next copy a start with 60 points of movement, which would log calls
    // if it were routed. The empty lists therefore show that the single changed flag stops it.
    Event wheel = began(0, 60);
    wheel.precise = false;
    Event elsewhere = began(0, 60);
    elsewhere.overPanel = false;
    Event cancelled = changed(0, 0);
    cancelled.cancelled = true;
    // With gestures off, movement is dropped but an end or a cancel still releases. Without that,
    // switching off in mid-swipe would leave a half-finished gesture behind in the recognisers.
    const Row rows[] = {
        {"a classic wheel", wheel, true, {}},
        {"another window", elsewhere, true, {}},
        {"switched off, mid-swipe", changed(0, 30), false, {}},
        {"switched off, the end still clears", ended(), false, {"release"}},
        {"switched off, a cancel too", cancelled, false, {"release"}},
    };
    for (const Row& row : rows) {
        RecordingTarget target;
        EXPECT_EQ(ScrollRouter::route(row.event, row.enabled, target), Answer::pass) << row.what;
        EXPECT_EQ(target.calls, row.calls) << row.what;
    }
}

TEST(ScrollRouter, fingerEventsOverTheClosedIslandOrTheTopBandDriveTheNotchSwipe)
{
    struct Row {
        const char* what;
        Event event;
        bool open;
        std::vector<std::string> calls;
    };
    Event mayBegin = changed(0, 0);
    mayBegin.mayBegin = true;
    // A lift sends swipe began again, then ends the track and tab gestures before its zero swipe.
    // The tab end carries reduced motion although the target's reduce flag is false. A possible
    // touch restarts only the track gesture.
    const Row rows[] = {
        {"first event of a swipe", began(0, 5), false, {"swipe began", "track begin", "swipe 0,5"}},
        {"its next events", changed(3, 20), false, {"swipe 3,20"}},
        {"fingers may touch", mayBegin, false, {"track begin", "swipe 0,0"}},
        {"fingers lift", ended(), false, {"swipe began", "track end", "tab ended 0,0 still", "swipe 0,0"}},
        // 28 points of closed island plus 6: row 33 is still the band, row 34 is the body.
        {"open, inside the band", changed(0, -20, 33), true, {"swipe 0,-20"}},
        {"open, just below the band", changed(0, -20, 34), true, {"close -20", "tab changed 0,-20"}},
    };
    for (const Row& row : rows) {
        RecordingTarget target;
        target.open = row.open;
        EXPECT_EQ(ScrollRouter::route(row.event, true, target), Answer::pass) << row.what;
        EXPECT_EQ(target.calls, row.calls) << row.what;
    }
}

TEST(ScrollRouter, theBodyOfTheOpenIslandSwitchesTabsTracksOrClosesAndSwallowsWhatItOwns)
{
    struct Row {
        const char* what;
        Event event;
        // A plain function pointer is enough because the lambdas in the rows capture nothing.
        void (*setUp)(RecordingTarget&);
        Answer answer;
        std::vector<std::string> calls;
    };
    const auto nothing = [](RecordingTarget&) {};
    // In a free area close is called before the tab switcher, even with dy 0, so ignoring a
    // sideways swipe is left to the target. In the track zone the order is track first, then
    // close, and a track swipe that takes the event ends the routing there. Where a view or the
    // track zone has the gesture, the tab switcher gets only a zero began in place of the
    // movement.
    const Row rows[] = {
        {"began resets the tab switcher",
         began(0, 0, 100),
         nothing,
         Answer::pass,
         {"swipe began", "track begin", "tab began 0,0"}},
        {"a free area closes on the way and lets the tab switcher try",
         changed(-12, -30, 100),
         nothing,
         Answer::pass,
         {"close -30", "tab changed -12,-30"}},
        {"the tab switcher owns a sideways swipe",
         changed(-12, 0, 100),
         [](RecordingTarget& t) { t.tabOwns = true; },
         Answer::swallow,
         {"close 0", "tab changed -12,0"}},
        {"a scrollable list never closes",
         changed(0, -30, 100),
         [](RecordingTarget& t) { t.scrollable = true; },
         Answer::pass,
         {"tab changed 0,-30"}},
        {"no content, no close",
         changed(0, -30, 100),
         [](RecordingTarget& t) { t.content = false; },
         Answer::pass,
         {"tab changed 0,-30"}},
        {"a view that owns the swipe scrolls itself",
         changed(-30, 0, 100),
         [](RecordingTarget& t) { t.owner = true; },
         Answer::pass,
         {"tab began 0,0"}},
        {"the track area takes a sideways swipe",
         changed(-30, 0, 100),
         [](RecordingTarget& t) {
             t.zone = true;
             t.trackSwipeOwns = true;
         },
         Answer::swallow,
         {"tab began 0,0", "track -30,0"}},
        {"the track area lets a vertical swipe close",
         changed(0, -30, 100),
         [](RecordingTarget& t) { t.zone = true; },
         Answer::pass,
         {"tab began 0,0", "track 0,-30", "close -30"}},
        {"reduced motion reaches the tab switcher",
         changed(-5, 0, 100),
         [](RecordingTarget& t) { t.reduce = true; },
         Answer::pass,
         {"close 0", "tab changed -5,0 still"}},
    };
    for (const Row& row : rows) {
        RecordingTarget target;
        // Opened before setUp runs, so a row's lambda sees the open state and could still change
        // it.
        target.open = true;
        row.setUp(target);
        EXPECT_EQ(ScrollRouter::route(row.event, true, target), row.answer) << row.what;
        EXPECT_EQ(target.calls, row.calls) << row.what;
    }
}

TEST(ScrollRouter, momentumIsSwallowedOnlyByTheRecogniserThatOwnsIt)
{
    RecordingTarget closed;
    EXPECT_EQ(ScrollRouter::route(momentum(0, -50), true, closed), Answer::pass);
    EXPECT_TRUE(closed.calls.empty()) << "momentum over the closed island is left alone";

    RecordingTarget track;
    track.open = true;
    track.trackOwns = true;
    // trackOwnsGesture leaves no entry in the log, so an empty list proves that the tab switcher
    // was not asked once the track claimed the momentum.
    EXPECT_EQ(ScrollRouter::route(momentum(-50, 0), true, track), Answer::swallow);
    EXPECT_TRUE(track.calls.empty()) << "the track swipe is asked first";

    RecordingTarget tab;
    tab.open = true;
    tab.tabOwns = true;
    EXPECT_EQ(ScrollRouter::route(momentum(-50, 0, 10), true, tab), Answer::swallow) << "in the top band too";
    // The -50 of the event does not reach the tab switcher: momentum is passed on as 0,0, and only
    // the returned ownership matters.
    EXPECT_EQ(tab.calls, std::vector<std::string>{"tab momentum 0,0"});

    RecordingTarget none;
    none.open = true;
    EXPECT_EQ(ScrollRouter::route(momentum(0, -50), true, none), Answer::pass);
    EXPECT_EQ(none.calls, std::vector<std::string>{"tab momentum 0,0"}) << "momentum never closes the island";
}
