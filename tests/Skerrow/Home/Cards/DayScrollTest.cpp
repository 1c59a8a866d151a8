/*
 * Feeds hand-made wheel events to a DayScroll and checks two results: whether handle() swallowed
 * the event, and which steps the `stepped` signal reported. Touchpad swipes are sent as a begin
 * followed by updates, mouse wheels as single events without a phase. The catcher reads its time
 * from a clock that scroll() sets from each event, so the order and spacing of the events decide
 * the outcome. The catcher remembers its swipe and its last step between calls, which makes later
 * events in a test depend on earlier ones.
 */
#include "Skerrow/Home/Cards/DayScroll.h"
#include "tests/Skerrow/Design/DesignHarness.h"

#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace skerrow;
using namespace skerrow::test;

namespace {

struct Scroll {
    double dx = 0, dy = 0;
    /// Touchpad deltas in points; otherwise wheel angles.
    bool precise = false;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    double seconds = 0;
    // The middle of the 200 by 100 catcher; a point outside it is not handled.
    QPointF at{100, 50};
};

class DayScrollTest : public testing::Test {
protected:
    // A constructor cannot use ASSERT, so a failed load leaves the catcher null and each test
    // checks it first.
    DayScrollTest()
    {
        catcher = qobject_cast<DayScroll*>(harness.show("import Skerrow.Home.Cards\nDayScroll {}\n", 200, 100));
        if (!catcher) return;
        catcher->setClock([this] { return clock; });
        QObject::connect(catcher, &DayScroll::stepped, [this](int step) { steps.push_back(step); });
    }

    bool scroll(const Scroll& s)
    {
        clock = s.seconds;
        const QPoint delta(int(s.dx), int(s.dy));
        // Exactly one of the two deltas is filled, the pixel delta for a touchpad or the angle
        // delta for a wheel, which is how the catcher can tell them apart. The event's timestamp
        // is in milliseconds, the clock in seconds.
        QWheelEvent event(s.at, s.at, s.precise ? delta : QPoint(), s.precise ? QPoint() : delta, Qt::NoButton,
                          Qt::NoModifier, s.phase, false);
        event.setTimestamp(ulong(s.seconds * 1000));
        return catcher->handle(event);
    }

    /// A swipe of `count` events 10 ms apart, the first one beginning it; how many were swallowed.
    int swipe(double dx, double dy, int count, double start)
    {
        int swallowed = 0;
        for (int i = 0; i < count; ++i) {
            swallowed += scroll({.dx = dx,
                                 .dy = dy,
                                 .precise = true,
                                 .phase = i == 0 ? Qt::ScrollBegin : Qt::ScrollUpdate,
                                 .seconds = start + i * 0.01});
        }
        return swallowed;
    }

    DesignHarness harness;
    DayScroll* catcher = nullptr;
    double clock = 0;
    std::vector<int> steps;
};

TEST_F(DayScrollTest, aSidewaysSwipeStepsOnceHoweverLongAndIsSwallowed)
{
    ASSERT_TRUE(catcher);
    EXPECT_EQ(swipe(-4, 0, 20, 10), 19) << "only the first event, before the axis is known, passes";
    EXPECT_EQ(steps, std::vector<int>{1});
    EXPECT_FALSE(scroll({.precise = true, .phase = Qt::ScrollEnd, .seconds = 10.2}))
        << "its end passes, so the island's gestures see the swipe end";
    EXPECT_TRUE(scroll({.dx = -3, .precise = true, .phase = Qt::ScrollMomentum, .seconds = 10.3}))
        << "the momentum of a claimed swipe is swallowed too";
    EXPECT_EQ(steps, std::vector<int>{1}) << "momentum never steps";
    swipe(4, 1, 10, 10.4);
    EXPECT_EQ(steps, (std::vector<int>{1, -1})) << "a new swipe steps again, backwards for positive deltas";
}

TEST_F(DayScrollTest, aVerticalSwipeAndItsMomentumPassToTheViewsBehind)
{
    ASSERT_TRUE(catcher);
    // The first events settle the swipe as vertical. The momentum after it passes although it
    // points sideways, because it belongs to that same swipe.
    EXPECT_EQ(swipe(-1, 8, 10, 10), 0);
    EXPECT_FALSE(scroll({.dx = -20, .precise = true, .phase = Qt::ScrollMomentum, .seconds = 10.2}));
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(catcher->claiming());
}

TEST_F(DayScrollTest, aSidewaysWheelStepsAtMostEveryTwelfthOfASecond)
{
    ASSERT_TRUE(catcher);
    const struct {
        Scroll scroll;
        bool swallowed;
        std::optional<int> step;
    } cases[] = {
        {{.dx = 120, .seconds = 1.00}, true, -1},
        {{.dx = 120, .seconds = 1.05}, true, std::nullopt},  // too soon: swallowed without a step
        {{.dx = -120, .seconds = 1.13}, true, 1},
        {{.dy = 120, .seconds = 2.00}, false, std::nullopt},  // vertical wheel scrolling reaches the views
        {{.dx = 60, .dy = 120, .seconds = 3.00}, false, std::nullopt},
        {{.dx = -120, .seconds = 4.00, .at = {250, 50}}, false, std::nullopt},  // outside the catcher
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll.seconds);
        // Only the recorded steps are cleared. The catcher keeps the time of its last step, so the
        // cases must run in this order.
        steps.clear();
        EXPECT_EQ(scroll(c.scroll), c.swallowed);
        EXPECT_EQ(steps.empty() ? std::nullopt : std::optional(steps.front()), c.step);
    }
}

TEST_F(DayScrollTest, itClaimsTheIslandsSwipeOnlyWhileItsOwnSwipeGoesOn)
{
    ASSERT_TRUE(catcher);
    // Five events 10 ms apart, the last at 10.04. With no end event the claim runs out by time,
    // still held 0.3 s later and gone at 0.4 s.
    swipe(-4, 0, 5, 10);
    EXPECT_TRUE(catcher->claiming());
    clock = 10.04 + 0.3;
    EXPECT_TRUE(catcher->claiming());
    clock = 10.04 + 0.4;
    EXPECT_FALSE(catcher->claiming()) << "a swipe that stopped long ago owns nothing";
    catcher->setVisible(false);
    steps.clear();
    EXPECT_EQ(swipe(-4, 0, 5, 20), 0) << "a hidden catcher lets every event pass";
    EXPECT_FALSE(scroll({.dx = -120, .seconds = 21}));
    EXPECT_TRUE(steps.empty());
}

}  // namespace
