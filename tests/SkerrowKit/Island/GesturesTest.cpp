/*
 * Checks how scroll deltas turn into island gestures, tab changes, a close or media commands, and
 * how touch mode changes hovering and target sizes. The swipe types are small state machines: they
 * add up deltas across calls, fire at most once per swipe, and need begin(), or a began phase for
 * TabSwipe, before they can fire again. TabSwipe and TrackSwipe also lock an axis first and keep
 * hold of the momentum after a fired swipe. BodyCloseSwipe and TrackSwipe take the time as an
 * argument, so their cooldowns are tested without waiting.
 */
#include "SkerrowKit/Island/BodyCloseSwipe.h"
#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Island/SwipeTracker.h"
#include "SkerrowKit/Island/TabSwipe.h"
#include "SkerrowKit/Island/TouchMode.h"
#include "SkerrowKit/Island/TrackSwipe.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace skerrow;
using G = IslandGesture;
using T = IslandTab;

namespace {
// NaN is unequal even to itself, so a state that had absorbed it would fail the equality checks
// made after such a move.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
const std::vector<T> homeTrayTimer = {T::home, T::tray, T::timer};
const MediaCommand next = MediaCommands::Next{};
const MediaCommand previous = MediaCommands::Previous{};
}  // namespace

TEST(SwipeTracker, accumulatesUntilTheThresholdAndFiresOnce)
{
    SwipeTracker swipe;
    EXPECT_EQ(swipe.move(0, 25, false), std::nullopt);
    // Neither move reaches 40 alone; the sum 25 + 20 = 45 does.
    EXPECT_EQ(swipe.move(0, 20, false), G::open);
    EXPECT_EQ(swipe.move(0, 100, false), std::nullopt) << "spent until begin()";
    swipe.begin();
    EXPECT_EQ(swipe.move(0, 40, false), G::open);
}

// Positive dy opens and negative dy closes; negative dx goes to the next tab and positive dx to
// the previous one. Reaching 40 on either axis spends the tracker even when the island's state
// leaves nothing to do, such as closing a closed island.
TEST(SwipeTracker, directionTable)
{
    struct Row {
        double dx, dy;
        bool expanded;
        std::optional<G> expected;
        bool spent;
    };
    // At (-41, 40) the sideways travel is larger, so it wins over the vertical. At (39.9, -39.9)
    // nothing happens although the diagonal is about 56 points long: the threshold applies to each
    // axis, not to the length.
    const Row rows[] = {
        {40, 40, false, G::open, true},  // equal magnitudes count as vertical
        {40, 40, true, std::nullopt, true},
        {0, -40, true, G::close, true},
        {0, -40, false, std::nullopt, true},
        {0, 0, true, std::nullopt, false},
        {-41, 40, true, G::next, true},
        {41, 0, true, G::previous, true},
        {41, 0, false, std::nullopt, true},  // sideways on a closed island spends the tracker
        {39.9, -39.9, true, std::nullopt, false},
        {notANumber, 100, false, std::nullopt, false},
        {0, std::numeric_limits<double>::infinity(), false, std::nullopt, false},
    };
    // A fresh tracker for each row keeps one row's travel or spent state out of the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << "," << row.dy << (row.expanded ? " open" : " closed"));
        SwipeTracker swipe;
        EXPECT_EQ(swipe.move(row.dx, row.dy, row.expanded), row.expected);
        EXPECT_EQ(swipe.fired, row.spent);
    }
    SwipeTracker swipe;
    swipe.move(notANumber, 1, false);
    EXPECT_EQ(swipe, SwipeTracker{}) << "a non-finite delta changes nothing";
}

// A tab that is not among the visible ones leads to the first visible tab whatever the gesture,
// even close. With no visible tabs there is no target at all.
TEST(SwipeTracker, neighbourTabWithoutWrapAround)
{
    struct Row {
        T current;
        G gesture;
        std::vector<T> visible;
        std::optional<T> expected;
    };
    const Row rows[] = {
        {T::tray, G::next, homeTrayTimer, T::timer},      {T::tray, G::previous, homeTrayTimer, T::home},
        {T::timer, G::next, homeTrayTimer, std::nullopt}, {T::home, G::previous, homeTrayTimer, std::nullopt},
        {T::tray, G::open, homeTrayTimer, std::nullopt},  {T::tray, G::close, homeTrayTimer, std::nullopt},
        {T::clipboard, G::next, homeTrayTimer, T::home},  {T::clipboard, G::previous, homeTrayTimer, T::home},
        {T::clipboard, G::close, homeTrayTimer, T::home}, {T::home, G::next, {}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << IslandTabs::rawValue(row.current) << " gesture "
                                        << static_cast<int>(row.gesture));
        EXPECT_EQ(SwipeTracker::tab(row.current, row.gesture, row.visible), row.expected);
    }
}

TEST(TabSwipe, locksAnAxisAfterEightPoints)
{
    TabSwipe swipe;
    swipe.update(SwipePhase::began, 0, 0, T::tray, homeTrayTimer);
    // Travel of (5, 5) is about 7.1 points long, still too short to choose an axis, so the gesture
    // is left to others.
    swipe.update(SwipePhase::changed, 5, 5, T::tray, homeTrayTimer);
    EXPECT_EQ(swipe.lock.axis, std::nullopt);
    EXPECT_FALSE(swipe.ownsGesture());

    TabSwipe horizontal;
    horizontal.update(SwipePhase::changed, 9, 5, T::tray, homeTrayTimer);
    EXPECT_EQ(horizontal.lock.axis, SwipeAxisLock::Axis::horizontal);  // 9 >= 7.5
    EXPECT_TRUE(horizontal.ownsGesture());

    TabSwipe vertical;
    // Horizontal needs dx of at least 1.5 times dy. Here 7 × 1.5 = 10.5 is more than 9, so the
    // axis is vertical although the sideways travel is larger.
    vertical.update(SwipePhase::changed, 9, 7, T::tray, homeTrayTimer);
    EXPECT_EQ(vertical.lock.axis, SwipeAxisLock::Axis::vertical);
    // Once locked, the axis holds: 200 points sideways neither fire nor move the content.
    EXPECT_EQ(vertical.update(SwipePhase::changed, -200, 0, T::tray, homeTrayTimer), TabSwipe::Output{});
    EXPECT_FALSE(vertical.ownsGesture());
    vertical.update(SwipePhase::began, 0, 0, T::tray, homeTrayTimer);
    vertical.update(SwipePhase::changed, -40, 0, T::tray, homeTrayTimer);
    EXPECT_EQ(vertical.lock.axis, SwipeAxisLock::Axis::horizontal) << "began unlocks the axis";
}

TEST(TabSwipe, firesOnceInTheMiddleAndRubberBandsAtTheEnd)
{
    TabSwipe middle;
    EXPECT_EQ(middle.update(SwipePhase::changed, -20, 0, T::tray, homeTrayTimer), TabSwipe::Output{});
    EXPECT_EQ(middle.update(SwipePhase::changed, -19, 0, T::tray, homeTrayTimer), TabSwipe::Output{});
    // 20 + 19 + 1 reaches the threshold of 40 exactly. Between two neighbours the content does not
    // stretch, so the rubber value stays 0 before and after firing.
    EXPECT_EQ(middle.update(SwipePhase::changed, -1, 0, T::tray, homeTrayTimer), (TabSwipe::Output{G::next, 0}));
    EXPECT_EQ(middle.update(SwipePhase::changed, -100, 0, T::tray, homeTrayTimer), TabSwipe::Output{});

    TabSwipe towardsPrevious;
    EXPECT_EQ(towardsPrevious.update(SwipePhase::changed, 45, 2, T::tray, homeTrayTimer).gesture, G::previous);

    TabSwipe last;
    // The last tab has no next neighbour, so even 300 points fire nothing and only stretch the
    // content. The swipe stays unfired, as no tab change took place.
    const auto pulled = last.update(SwipePhase::changed, -300, 0, T::timer, homeTrayTimer);
    EXPECT_EQ(pulled.gesture, std::nullopt);
    EXPECT_NEAR(pulled.rubber, -16.2, 0.05);
    EXPECT_FALSE(last.fired);
    // The stretch starts as soon as the axis is locked: 12 points are past the lock at 8 but well
    // short of the 40 that fire.
    const auto first = TabSwipe{}.update(SwipePhase::changed, 12, 0, T::home, homeTrayTimer);
    EXPECT_DOUBLE_EQ(first.rubber, TabSwipe::rubberBand(12));
    EXPECT_GT(first.rubber, 0);
}

// The stretch is symmetric around 0 and flattens out: it nears maxRubber for huge pulls but stays
// below it, so the content never moves further than that.
TEST(TabSwipe, rubberBandShape)
{
    EXPECT_EQ(TabSwipe::rubberBand(0), 0);
    EXPECT_DOUBLE_EQ(TabSwipe::rubberBand(-300), -TabSwipe::rubberBand(300));
    EXPECT_NEAR(TabSwipe::rubberBand(-300), -16.2, 0.05);
    EXPECT_LT(TabSwipe::rubberBand(1e9), TabSwipe::maxRubber);
    EXPECT_GT(TabSwipe::rubberBand(1e9), 17.99);
}

TEST(TabSwipe, aFiredSwipeOwnsItsMomentumUntilTheNextBegan)
{
    TabSwipe swipe;
    swipe.update(SwipePhase::began, 0, 0, T::tray, homeTrayTimer);
    swipe.update(SwipePhase::changed, -50, 0, T::tray, homeTrayTimer);
    // The end resets the axis and the fired flag but remembers that this swipe fired. The momentum
    // that follows is then swallowed: its 80 points would otherwise be enough for a second tab
    // change.
    swipe.update(SwipePhase::ended, 0, 0, T::tray, homeTrayTimer);
    EXPECT_TRUE(swipe.momentumOwned);
    EXPECT_EQ(swipe.lock.axis, std::nullopt);
    EXPECT_FALSE(swipe.fired);
    EXPECT_EQ(swipe.update(SwipePhase::momentum, -80, 0, T::timer, homeTrayTimer), TabSwipe::Output{});
    EXPECT_TRUE(swipe.ownsGesture());
    swipe.update(SwipePhase::began, 0, 0, T::timer, homeTrayTimer);
    EXPECT_FALSE(swipe.ownsGesture());

    // A swipe that ends after 20 points has fired nothing, so its momentum is not held back.
    TabSwipe unfired;
    unfired.update(SwipePhase::changed, -20, 0, T::tray, homeTrayTimer);
    unfired.update(SwipePhase::ended, 0, 0, T::tray, homeTrayTimer);
    EXPECT_FALSE(unfired.ownsGesture());
}

TEST(TabSwipe, nonFiniteDeltasChangeNothing)
{
    TabSwipe swipe;
    // Ten points lock the axis first, so the comparison below covers a state with both travel and
    // a lock in it.
    swipe.update(SwipePhase::changed, -10, 0, T::tray, homeTrayTimer);
    const TabSwipe before = swipe;
    EXPECT_EQ(swipe.update(SwipePhase::changed, notANumber, 0, T::tray, homeTrayTimer), TabSwipe::Output{});
    EXPECT_EQ(swipe, before);
}

// Only the JSON boolean false switches the gestures off. A missing value, the text "false" and the
// number 0 all leave them on, so a setting of the wrong type cannot disable them.
TEST(ScrollGestures, onUnlessABoolSaysOff)
{
    EXPECT_TRUE(ScrollGestures::isEnabled(std::nullopt));
    EXPECT_TRUE(ScrollGestures::isEnabled(nlohmann::json(true)));
    EXPECT_FALSE(ScrollGestures::isEnabled(nlohmann::json(false)));
    EXPECT_TRUE(ScrollGestures::isEnabled(nlohmann::json("false")));
    EXPECT_TRUE(ScrollGestures::isEnabled(nlohmann::json(0)));
}

// Negative dy is upward. Downward travel costs double, as in 70 - 2 × 10 = 50, and the bank stops
// at 0: after 5 down it holds 0, not -10, so 79 + 1 up is enough to reach the 80 that fire.
TEST(BodyCloseSwipe, banksUpwardTravelAndTakesBackTwiceTheDownward)
{
    struct Step {
        double dy;
        bool fires;
        double bankedAfter;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"80 up fires", {{-50, false, 50}, {-30, true, 80}}},
        {"70 up then 10 down", {{-70, false, 70}, {10, false, 50}}},
        {"down with nothing banked", {{5, false, 0}, {-79, false, 79}, {-1, true, 80}}},
        {"still fingers take nothing", {{-40, false, 40}, {0, false, 40}}},
        {"non-finite changes nothing", {{-40, false, 40}, {notANumber, false, 40}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BodyCloseSwipe close;
        for (const auto& step : row.steps) {
            // The time stays at 100 for all steps, so only the travel decides whether a step
            // fires.
            EXPECT_EQ(close.move(step.dy, 100), step.fires);
            EXPECT_DOUBLE_EQ(close.up, step.bankedAfter);
        }
    }
}

TEST(BodyCloseSwipe, cooldownAfterOpeningAndAfterClosingSpansSwipes)
{
    BodyCloseSwipe close;
    close.noteOpened(0);
    EXPECT_FALSE(close.move(-100, 0.59));
    EXPECT_EQ(close.up, 0) << "nothing accumulates within the cooldown";
    // Exactly 0.6 s after the opening counts as past the cooldown. The 100 points refused at 0.59
    // were dropped, so this move fires on its own travel.
    EXPECT_TRUE(close.move(-100, 0.6));
    EXPECT_FALSE(close.move(-100, 0.7)) << "fired: spent until begin()";

    // begin() makes the swipe usable again but must keep the time of the last close, or a quick
    // second swipe would slip past the cooldown. From 0.6, the time 1.1 is only 0.5 s later and
    // 1.2 is the first allowed.
    close.begin();
    EXPECT_EQ(close.lastFire, 0.6);
    EXPECT_FALSE(close.move(-100, 1.1));
    EXPECT_TRUE(close.move(-100, 1.2));
}

TEST(TrackSwipe, answersOneCommandPerSwipeOutsideTheCooldown)
{
    TrackSwipe track;
    EXPECT_EQ(track.move(-30, 1, 5), std::nullopt);
    EXPECT_EQ(track.move(-35, 0, 5.1), next);  // 65 >= 60
    // Time 9 is far outside the cooldown, so the refusal comes from the swipe being spent.
    EXPECT_EQ(track.move(-100, 0, 9), std::nullopt) << "at most one command per swipe";
    EXPECT_TRUE(track.ownsGesture());
    track.end();
    EXPECT_TRUE(track.momentumOwned);
    EXPECT_EQ(track.move(-100, 0, 9), std::nullopt) << "nothing after the fingers lifted";

    track.begin();
    EXPECT_FALSE(track.ownsGesture());
    // The cooldown still runs from the command at 5.1, not from the refused moves at 9: 5.5 is 0.4
    // s later and too early, while 5.6 is exactly 0.5 s later and accepted.
    EXPECT_EQ(track.move(70, 0, 5.5), std::nullopt) << "within 0.5 s of the last command";
    track.begin();
    EXPECT_EQ(track.move(70, 0, 5.6), previous);
}

TEST(TrackSwipe, aVerticalSwipeNeverAnswers)
{
    TrackSwipe track;
    EXPECT_EQ(track.move(9, 7, 1), std::nullopt);  // locks vertical: 9 < 10.5
    EXPECT_EQ(track.lock.axis, SwipeAxisLock::Axis::vertical);
    EXPECT_EQ(track.move(-200, 0, 1), std::nullopt);
    EXPECT_FALSE(track.ownsGesture());
    // A swipe that sent no command leaves its momentum free when the fingers lift.
    track.end();
    EXPECT_FALSE(track.momentumOwned);

    TrackSwipe small;
    EXPECT_EQ(small.move(-7, 0, 1), std::nullopt);
    EXPECT_EQ(small.lock.axis, std::nullopt) << "no lock below 8 points";
    EXPECT_EQ(small.move(notANumber, 0, 1), std::nullopt);
    // The sum is still -7, so the non-finite move was dropped before it could be added.
    EXPECT_EQ(small.lock.dx, -7);
}

// Only the exact lower-case "on" and "off" are honoured; other spellings, empty text and a missing
// value fall back to automatic. fromRawValue is stricter and answers nothing for an unknown text,
// so resolve is what supplies the fallback.
TEST(TouchMode, overrideResolvesExactly)
{
    struct Row {
        std::optional<std::string> stored;
        TouchOverride expected;
    };
    const Row rows[] = {{std::nullopt, TouchOverride::automatic},
                        {"on", TouchOverride::on},
                        {"off", TouchOverride::off},
                        {"ON", TouchOverride::automatic},
                        {"automatic", TouchOverride::automatic},
                        {"", TouchOverride::automatic}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.value_or("<none>"));
        EXPECT_EQ(TouchOverrides::resolve(row.stored), row.expected);
    }
    for (auto value : TouchOverrides::allCases) {
        EXPECT_EQ(TouchOverrides::fromRawValue(TouchOverrides::rawValue(value)), value);
    }
    EXPECT_EQ(TouchOverrides::fromRawValue("Off"), std::nullopt);
}

TEST(TouchMode, choicesAndTargets)
{
    // Automatic follows the first argument, while on and off override it in both directions.
    EXPECT_TRUE(TouchMode::isOn(true, TouchOverride::automatic));
    EXPECT_FALSE(TouchMode::isOn(false, TouchOverride::automatic));
    EXPECT_TRUE(TouchMode::isOn(false, TouchOverride::on));
    EXPECT_FALSE(TouchMode::isOn(true, TouchOverride::off));

    EXPECT_TRUE(TouchMode::opensOnHover(true, false));
    EXPECT_FALSE(TouchMode::opensOnHover(true, true));
    EXPECT_FALSE(TouchMode::opensOnHover(false, false));
    EXPECT_TRUE(TouchMode::closesOnMouseExit(false));
    EXPECT_FALSE(TouchMode::closesOnMouseExit(true));

    // 44 is a lower bound that applies only while the flag is set: 30 grows to 44, 60 stays as it
    // is, and without the flag 30 stays 30.
    EXPECT_EQ(TouchMode::target(30, true), 44);
    EXPECT_EQ(TouchMode::target(44, true), 44);
    EXPECT_EQ(TouchMode::target(60, true), 60);
    EXPECT_EQ(TouchMode::target(30, false), 30);
}
