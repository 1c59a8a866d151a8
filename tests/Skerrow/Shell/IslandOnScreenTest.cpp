#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/Timer/TimerService.h"

#include "tests/Skerrow/Shell/LaunchedApp.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_HomePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;

/// The running application's delegate, model and panel on the offscreen screen, fed by the services' own
/// activity reports.
class IslandOnScreenTest : public test::LaunchedApp {
protected:
    /// The size of the island's rectangle in the panel.
    QSize island() { return panel().islandRect().size(); }

    static ActivityItem notification(int lines)
    {
        ActivityItem item("notification", ActivityKind::notification, "Ana");
        item.card = NotificationCard{"Ana", lines == 1 ? "Oi" : ""};
        return item;
    }
};

TEST_F(IslandOnScreenTest, aCardGrowsTheClosedIslandAndGoesAwayWhenDismissed)
{
    services->notificationMirror().onActivity(notification(1));
    // max(2 × 72 + 200, 380) + 12 wide; 28 + 53 (a one-line card) + 3 tall.
    ASSERT_TRUE(test::waitUntil([&] { return island() == QSize(392, 84); })) << island().width();
    EXPECT_TRUE(model().cardShowing());

    // Resting on the card holds it and never opens the island.
    model().hoverChanged(true);
    test::waitUntil([] { return false; }, 300);
    EXPECT_FALSE(model().expanded());
    model().hoverChanged(false);

    QElapsedTimer sinceDismiss;
    sinceDismiss.start();
    model().dismissCard();
    EXPECT_FALSE(model().cardShowing());
    ASSERT_TRUE(test::waitUntil([&] { return island() == QSize(212, 31); }));
    EXPECT_GE(sinceDismiss.elapsed(), 400) << "the room goes only after the drawing";
}

TEST_F(IslandOnScreenTest, theWingsShrinkTheirRoomFourTenthsOfASecondAfterTheActivityGoes)
{
    ActivityItem timer("timer", ActivityKind::timerRunning, "4:59");
    services->timer().onActivity(timer);
    ASSERT_TRUE(test::waitUntil([&] { return island() == QSize(356, 31); }));
    EXPECT_TRUE(test::waitUntil([&] { return model().activityVisible(); }));

    QElapsedTimer sinceGone;
    sinceGone.start();
    services->timer().onActivity(std::nullopt);
    EXPECT_FALSE(model().activityVisible()) << "the wings are hidden at once";
    EXPECT_EQ(island(), QSize(356, 31));
    ASSERT_TRUE(test::waitUntil([&] { return island() == QSize(212, 31); }));
    EXPECT_GE(sinceGone.elapsed(), 400);
}

TEST_F(IslandOnScreenTest, aQuickLargeThenNormalSizeChangeEndsNormalInANormalWindow)
{
    const QRect normal = panel().geometry();
    model().setIslandSize(IslandSize::large);
    model().setIslandSize(IslandSize::normal);
    // The panel follows its size once the large one's step has run: wait for that, not for a moment.
    EXPECT_TRUE(test::waitUntil(
        [&] { return model().islandSizePanel() == IslandSize::normal && panel().geometry() == normal; }));
    EXPECT_EQ(model().islandSize(), IslandSize::normal);
    EXPECT_EQ(model().islandSizePanel(), IslandSize::normal);
    EXPECT_EQ(model().openSize(), QSizeF(780, 300));
    EXPECT_EQ(panel().geometry(), normal);
}
