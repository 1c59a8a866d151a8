/*
 * Draws a row of tick marks from QML in a test window and reads the colours back, both as pixels
 * of the grabbed window and as the colour the item says it shows for a tick. The first test runs
 * with animation off and checks place, rotation, dimming and lighting. The second turns animation
 * on and checks where a fade starts when the number of lit ticks changes.
 */
#include "Skerrow/Features/Timer/TickMarks.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// Four flat ticks across a black window, the first two lit.
constexpr const char* fourTicks = R"(
import QtQuick
import Skerrow.Timer
TickMarks {
    width: 100; height: 40
    ticks: [{x: 10, y: 20, rotation: 0}, {x: 35, y: 20, rotation: 0}, {x: 60, y: 20, rotation: 90},
            {x: 85, y: 20, rotation: 0}]
    tickLength: 20; tickThickness: 10
    lit: 2
    tint: "red"; offColor: "blue"
    animated: false
}
)";

class TickMarksTest : public testing::Test {
protected:
    // Black is neither tick colour, so a black pixel means no tick covers it.
    TickMarksTest() { harness.window().setColor(Qt::black); }

    // Null if the QML did not yield a `TickMarks`. The EXPECT does not stop the caller, so each
    // test asserts the pointer before using it.
    TickMarks* show()
    {
        auto* marks = qobject_cast<TickMarks*>(harness.show(fourTicks, 100, 40));
        EXPECT_TRUE(marks);
        return marks;
    }
    // Grabs the window anew on each call, so it can be polled while a change is on its way to the
    // screen.
    QColor colourAt(int x, int y) { return QColor(harness.grab().pixel(x, y)); }

    test::DesignHarness harness;
};

}  // namespace

TEST_F(TickMarksTest, paintsEachTickAtItsPlaceInItsStateColour)
{
    TickMarks* marks = show();
    ASSERT_TRUE(marks);
    EXPECT_EQ(colourAt(10, 20), QColor(Qt::red));
    EXPECT_EQ(colourAt(35, 20), QColor(Qt::red));
    EXPECT_EQ(colourAt(60, 20), QColor(Qt::blue));
    // A tick is 20 long and 10 thick about its centre. Turned by 90 degrees, the one at (60, 20)
    // covers y 10 to 30 and x 55 to 65: 8 above the centre is blue, 8 to the right is black.
    EXPECT_EQ(colourAt(60, 12), QColor(Qt::blue)) << "turned on its centre";
    EXPECT_EQ(colourAt(68, 20), QColor(Qt::black));
    EXPECT_EQ(colourAt(85, 20), QColor(Qt::blue));
    EXPECT_EQ(colourAt(22, 20), QColor(Qt::black)) << "nothing between the ticks";

    marks->setDimmed(true);
    EXPECT_TRUE(test::waitUntil([&] { return colourAt(10, 20).red() < 128 && colourAt(10, 20).red() > 64; }))
        << "the lit ticks dim";
    EXPECT_EQ(colourAt(85, 20), QColor(Qt::blue)) << "the others do not";
    marks->setDimmed(false);
    marks->setLit(3);
    EXPECT_TRUE(test::waitUntil([&] { return colourAt(60, 20) == QColor(Qt::red); })) << "without fading";
}

TEST_F(TickMarksTest, aTickThatChangesFadesFromTheColourItShows)
{
    TickMarks* marks = show();
    ASSERT_TRUE(marks);
    marks->setAnimated(true);
    marks->setDuration(100);

    // Going from 2 to 3 lit changes index 2 alone.
    marks->setLit(3);
    EXPECT_EQ(marks->shownColor(2), QColor(Qt::blue)) << "the fade starts where the tick was";
    EXPECT_EQ(marks->shownColor(0), QColor(Qt::red)) << "a tick that stays is left alone";
    EXPECT_TRUE(test::waitUntil([&] { return marks->shownColor(2) == QColor(Qt::red); }));
    EXPECT_TRUE(test::waitUntil([&] { return colourAt(60, 20) == QColor(Qt::red); }));

    // Turned back before its fade has begun to show, it stays where it was rather than jumping to either end.
    marks->setLit(2);
    // The fade back starts from the colour on show, which is still red.
    EXPECT_EQ(marks->shownColor(2), QColor(Qt::red));
    marks->setLit(3);
    EXPECT_EQ(marks->shownColor(2), QColor(Qt::red));
}
