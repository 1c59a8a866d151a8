/*
 * Tests the help bubbles from two sides: the centre alone, on a clock set by hand, and the QML
 * controls under a real pointer in the harness's window. Resting on a control leads, after a wait,
 * to a request to the centre, which holds the id of the one active bubble; hiding it opens a short
 * grace in which the next bubble needs no wait. The window tests read the same centre that the QML
 * uses, so they can check its state beside what is drawn. They run on real time, which is why most
 * steps wait for a condition.
 */
#include "Skerrow/Design/IslandHelpCenter.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QElapsedTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

QPoint centre(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

/// Two controls with help bubbles, one at the top of the island and one lower down, and one outside the island.
const QByteArray controls = R"(
import QtQuick
import Skerrow.Design
Item {
    IslandEnvironment.space: true
    Rectangle {
        objectName: "top"; x: 20; y: 75.9; width: 40; height: 30; color: "grey"
        IslandHelp { objectName: "topHelp"; text: "No alto" }
    }
    Rectangle {
        objectName: "lower"; x: 100; y: 76; width: 40; height: 30; color: "grey"
        IslandHelp { objectName: "lowerHelp"; text: "Mais abaixo" }
    }
    Rectangle {
        objectName: "tab"; x: 180; y: 200; width: 40; height: 30; color: "grey"
        IslandHelp { objectName: "tabHelp"; text: "Sob a aba"; below: true }
    }
}
)";

// Looks items up afresh at each call. A missing help item passes null on to the second lookup,
// which records a failure of its own and returns null as well, so the result must exist before it
// is dereferenced.
struct Bubbles {
    QQuickItem* root;
    QQuickItem* help(const char* name) { return findItem(root, name); }
    QQuickItem* bubble(const char* name) { return findItem(help(name), "helpBubble"); }
};

// Each test gets a new harness, and with it a new engine and a new centre, so no active bubble or
// grace carries over from one test to the next.
class HelpBubbles : public ::testing::Test {
protected:
    /// Rests the pointer on a control until its bubble is fully up.
    ::testing::AssertionResult restOn(Bubbles& view, const char* control, const char* help)
    {
        QTest::mouseMove(&harness.window(), centre(findItem(view.root, control)));
        // Full opacity, not mere visibility, is the condition: a bubble counts as visible while it
        // is still fading in.
        if (waitUntil([&] { return view.bubble(help)->opacity() == 1; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the bubble of " << control << " did not show";
    }

    /// The harness's engine's own centre.
    IslandHelpCenter& center()
    {
        // Singletons belong to an engine, so the instance is asked of the harness's engine by type
        // id. A centre built directly would share no state with the bubbles on show.
        const int type = qmlTypeId("Skerrow.Design", 1, 0, "IslandHelpCenter");
        return *harness.engine().singletonInstance<IslandHelpCenter*>(type);
    }

    DesignHarness harness;
};

}  // namespace

TEST(IslandHelpCenter, keepsOneBubbleAndKnowsWhenItReplacedOne)
{
    Date now{100};
    // The centre reads the time through this reference, so assigning to now moves its clock
    // without any real waiting.
    IslandHelpCenter center([&] { return now; });
    QSignalSpy changes(&center, &IslandHelpCenter::activeChanged);

    center.show("a");
    EXPECT_EQ(center.active(), "a");
    EXPECT_FALSE(center.replacing());
    center.show("a");
    EXPECT_EQ(changes.count(), 1);  // the same id again: no news

    center.show("b");
    EXPECT_EQ(center.active(), "b");
    EXPECT_TRUE(center.replacing());
    // While a bubble is up, a newcomer has no wait at all, whatever the clock says.
    EXPECT_EQ(center.delayBeforeShowing(), 0);

    center.hide("a");  // not the active one: nothing changes
    EXPECT_EQ(center.active(), "b");
    EXPECT_EQ(changes.count(), 2);

    now = Date{110};
    center.hide("b");
    EXPECT_TRUE(center.active().isEmpty());
    EXPECT_FALSE(center.replacing());
    EXPECT_EQ(center.delayBeforeShowing(), 0);  // within the grace window
    // 0.35 seconds after the hide at 110 the grace is over, and the full wait of 1800 ms is back.
    now = Date{110.35};
    EXPECT_EQ(center.delayBeforeShowing(), 1800);

    // A hide while idle does not restart the grace window.
    center.hide("b");
    EXPECT_EQ(center.delayBeforeShowing(), 1800);
    // Three changes in all: to "a", to "b" and to none. The repeated show and the two hides of an
    // inactive id added nothing.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(HelpBubbles, aBubbleShowsAfterThePointerRestsForTheWait)
{
    Bubbles view{harness.show(controls)};
    ASSERT_TRUE(view.root);
    auto* lower = findItem(view.root, "lower");
    auto* bubble = view.bubble("lowerHelp");
    // The text is also the control's accessibility hint.
    EXPECT_EQ(QQmlProperty(lower, QStringLiteral("Accessible.description"), qmlContext(lower)).read().toString(),
              QStringLiteral("Mais abaixo"));

    EXPECT_EQ(bubble->width(), 0) << "nothing of it is made before it is to show";

    // The timer starts just after the move is delivered, so it can read slightly less than the
    // 1800 ms wait; the bound of 1750 further down leaves room for that.
    QElapsedTimer elapsed;
    QTest::mouseMove(&harness.window(), centre(lower));
    elapsed.start();
    QTest::qWait(1000);
    EXPECT_FALSE(bubble->isVisible());
    ASSERT_TRUE(waitUntil([&] { return bubble->isVisible(); }));
    EXPECT_GE(elapsed.elapsed(), 1750);
    // Above the control, 30 points clear of its top edge, drawn over its neighbours.
    EXPECT_EQ(bubble->y(), -30);
    EXPECT_EQ(lower->z(), 10);
    EXPECT_TRUE(waitUntil([&] { return bubble->opacity() == 1; }));

    // This point lies outside all three controls, so the pointer leaves without entering another
    // one.
    QTest::mouseMove(&harness.window(), QPoint(390, 290));
    EXPECT_TRUE(waitUntil([&] { return !bubble->isVisible(); }));
    EXPECT_EQ(lower->z(), 0);
}

TEST_F(HelpBubbles, leavingEarlyShowsNothingAndKeepsNoGrace)
{
    Bubbles view{harness.show(controls)};
    ASSERT_TRUE(view.root);
    QTest::mouseMove(&harness.window(), centre(findItem(view.root, "lower")));
    // 500 ms is well short of the wait. The 1600 ms after leaving bring the total to 2100, past
    // 1800, so a wait that leaving had failed to cancel would have shown its bubble by then.
    QTest::qWait(500);
    QTest::mouseMove(&harness.window(), QPoint(390, 290));
    QTest::qWait(1600);
    EXPECT_FALSE(view.bubble("lowerHelp")->isVisible());
    EXPECT_EQ(view.bubble("lowerHelp")->width(), 0) << "a passing pointer makes no bubble";
    EXPECT_TRUE(center().active().isEmpty());
    // The grace follows only a bubble that was up. Here none was, so the next control has to wait
    // in full.
    EXPECT_EQ(center().delayBeforeShowing(), 1800);
}

TEST_F(HelpBubbles, aNeighbourShowsItsBubbleWithoutTheWait)
{
    Bubbles view{harness.show(controls)};
    ASSERT_TRUE(view.root);
    auto* lowerBubble = view.bubble("lowerHelp");
    auto* tabBubble = view.bubble("tabHelp");
    ASSERT_TRUE(restOn(view, "lower", "lowerHelp"));

    // Straight onto the next control: the first bubble fades out and the next one comes within the grace, with
    // no wait of its own.
    QTest::mouseMove(&harness.window(), centre(findItem(view.root, "tab")));
    // Zero holds on either side of the handover: while the first bubble is still active, and in
    // the grace once it is hidden.
    EXPECT_EQ(center().delayBeforeShowing(), 0);
    EXPECT_TRUE(waitUntil([&] { return tabBubble->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return !lowerBubble->isVisible(); }));
    // Asked for below the control.
    EXPECT_EQ(tabBubble->y(), 30 + 30 - tabBubble->height());
}

TEST_F(HelpBubbles, aTakeoverWhileABubbleIsUpSwapsThemWithoutFading)
{
    Bubbles view{harness.show(controls)};
    ASSERT_TRUE(view.root);
    auto* lowerBubble = view.bubble("lowerHelp");
    auto* tabBubble = view.bubble("tabHelp");
    ASSERT_TRUE(restOn(view, "lower", "lowerHelp"));

    // The other control's request reaches the centre while the first bubble is still up.
    center().show(view.help("tabHelp")->property("helpId").toString());
    EXPECT_TRUE(center().replacing());
    // Both opacities are read straight after the call, with no waiting: a swap has to be complete
    // by the time show() returns, where a fade would still be at some value in between.
    EXPECT_EQ(lowerBubble->opacity(), 0);
    EXPECT_EQ(tabBubble->opacity(), 1);
    // No pointer rests on this control, so the request has to be withdrawn by hand too.
    center().hide(view.help("tabHelp")->property("helpId").toString());
}

// The two controls sit on either side of the limit: at y = 75.9 the bubble goes below, at exactly
// 76 it stays above. Only the placement is read, so the test need not sit out the wait for a
// bubble.
TEST_F(HelpBubbles, controlsNearTheTopGetTheirBubbleBelow)
{
    Bubbles view{harness.show(controls)};
    ASSERT_TRUE(view.root);
    QTest::mouseMove(&harness.window(), centre(findItem(view.root, "top")));
    EXPECT_TRUE(waitUntil([&] { return view.help("topHelp")->property("placeBelow").toBool(); }));
    QTest::mouseMove(&harness.window(), centre(findItem(view.root, "lower")));
    // False may also be the value from before the pointer arrived, so the move gets a moment to
    // take effect before the check.
    QTest::qWait(50);
    EXPECT_FALSE(view.help("lowerHelp")->property("placeBelow").toBool());
}

TEST_F(HelpBubbles, aBubbleAtTheIslandsSideMovesInRatherThanBeingCut)
{
    // Without fades, a bubble is at its final state as soon as it is visible, and gone as soon as
    // it is hidden.
    harness.options().setReduceMotion(true);
    // The island is the 400-wide space; a gear at each of its edges with a text wider than itself.
    Bubbles view{harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    IslandEnvironment.space: true
    Rectangle {
        objectName: "right"; x: 370; y: 150; width: 24; height: 24; color: "grey"
        IslandHelp { objectName: "rightHelp"; text: "Preferências do Brimlet" }
    }
    Rectangle {
        objectName: "left"; x: 6; y: 150; width: 24; height: 24; color: "grey"
        IslandHelp { objectName: "leftHelp"; text: "Preferências do Brimlet" }
    }
    Rectangle {
        objectName: "middle"; x: 188; y: 150; width: 24; height: 24; color: "grey"
        IslandHelp { objectName: "middleHelp"; text: "Meio" }
    }
}
)")};
    ASSERT_TRUE(view.root);
    for (const char* side : {"right", "left", "middle"}) {
        SCOPED_TRACE(side);
        const std::string help = std::string(side) + "Help";
        QQuickItem* bubble = view.bubble(help.c_str());
        QTest::mouseMove(&harness.window(), centre(findItem(view.root, side)));
        ASSERT_TRUE(waitUntil([&] { return bubble->isVisible(); }));
        // Measured in the root's coordinates, where the island runs from 0 to 400 and the bubble
        // must stay within 8 to 392. The gears' centres are at x = 382 and x = 18, each 10 from
        // its limit, so a centred bubble wider than 20 would cross it and has to move in.
        const QRectF placed = bubble->mapRectToItem(view.root, QRectF(0, 0, bubble->width(), bubble->height()));
        EXPECT_GE(placed.left(), 8);
        EXPECT_LE(placed.right(), 400 - 8);
        if (std::string_view(side) == "middle") {
            EXPECT_DOUBLE_EQ(placed.center().x(), 200) << "centred over its control where it fits";
        }
        // Parks the pointer under the controls, which end at y = 174, and waits for the bubble to
        // go, so that the next round starts with none up.
        QTest::mouseMove(&harness.window(), QPoint(200, 290));
        ASSERT_TRUE(waitUntil([&] { return !bubble->isVisible(); }));
    }
}

TEST_F(HelpBubbles, aControlThatLeavesTakesItsBubbleAlong)
{
    harness.options().setReduceMotion(true);
    Bubbles view{harness.show(controls)};
    ASSERT_TRUE(view.root);
    auto* lower = findItem(view.root, "lower");
    auto* bubble = view.bubble("lowerHelp");
    QTest::mouseMove(&harness.window(), centre(lower));
    ASSERT_TRUE(waitUntil([&] { return bubble->isVisible(); }));
    EXPECT_EQ(bubble->opacity(), 1);  // at once: no fade under reduce motion

    // The pointer stays where it is: hiding the control must by itself release the centre, and at
    // once, as the next line does not wait.
    lower->setVisible(false);
    EXPECT_TRUE(center().active().isEmpty());
    EXPECT_EQ(center().delayBeforeShowing(), 0);  // the grace window started
    lower->setVisible(true);
    // Coming back under a resting pointer does not bring the old bubble back with it.
    EXPECT_FALSE(bubble->isVisible());
}
