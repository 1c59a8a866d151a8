/*
 * Drives a real X pointer with xdotool and checks what the global pointer reports through its
 * three signals. A single pointer and its spies live through the whole test, so the counts are
 * running totals and each stage relies on those before it. Where something must not be reported, a
 * later left click serves as a marker: once its release arrives, anything sent earlier would have
 * been counted.
 */
#include "Skerrow/Platform/GlobalPointer.h"
#include "tests/support/QtTestSupport.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// Pointer input through the X server's test extension, as if from a real device.
void xdotool(const QStringList& arguments)
{
    // A failed assertion here leaves just this helper; the test itself goes on and fails at its
    // next wait. The wait also fails if xdotool cannot be started.
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(process.waitForFinished(5000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

}  // namespace

TEST(GlobalPointerOnX11, reportsButtonsAnywhereAndMovesOnlyWhileWatched)
{
    X11GlobalPointer pointer;
    ASSERT_TRUE(pointer.available());
    QSignalSpy presses(&pointer, &GlobalPointer::pressed);
    QSignalSpy releases(&pointer, &GlobalPointer::released);
    QSignalSpy moves(&pointer, &GlobalPointer::moved);

    xdotool({"mousemove", "300", "200", "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return releases.count() == 1; }));
    ASSERT_EQ(presses.count(), 1);
    EXPECT_EQ(presses[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(presses[0][1].toPoint(), QPoint(300, 200));
    EXPECT_EQ(releases[0][0].toPoint(), QPoint(300, 200));
    EXPECT_EQ(moves.count(), 0) << "the move came before the press, unwatched";

    xdotool({"click", "3", "click", "2"});
    ASSERT_TRUE(waitUntil([&] { return presses.count() == 2; }));
    EXPECT_EQ(presses[1][0].value<Qt::MouseButton>(), Qt::RightButton);
    // Releases go from 1 to 2 here although the right button was clicked in between, so they are
    // told for the left button alone.
    xdotool({"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return releases.count() == 2; }));
    EXPECT_EQ(presses.count(), 3) << "the middle button is not told";

    pointer.watchMoves(true);
    xdotool({"mousemove", "400", "250"});
    // Waits for the final position instead of a count, as a move may be reported in several parts.
    // The emptiness check guards last().
    ASSERT_TRUE(waitUntil([&] { return !moves.isEmpty() && moves.last()[0].toPoint() == QPoint(400, 250); }));
    EXPECT_FALSE(moves.last()[1].toBool());
    xdotool({"mousedown", "1", "mousemove", "410", "260"});
    ASSERT_TRUE(waitUntil([&] { return moves.last()[0].toPoint() == QPoint(410, 260); }));
    EXPECT_TRUE(moves.last()[1].toBool()) << "moved with the left button held";
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(waitUntil([&] { return releases.count() == 3; }));

    pointer.watchMoves(false);
    // Taken after watching stops, as the baseline that the next move must leave unchanged.
    const auto seen = moves.count();
    xdotool({"mousemove", "500", "300", "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return releases.count() == 4; }));
    EXPECT_EQ(moves.count(), seen);
}
