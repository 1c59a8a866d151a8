#include "Skerrow/Features/Notifications/NotificationMirrorService.h"
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPanel.h"
#include "Skerrow/Platform/DesktopWindows.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/WallClock.h"
#include "Skerrow/Platform/WorkspaceEvents.h"
#include "Skerrow/Shell/AppDelegate.h"
#include "Skerrow/Shell/ServiceGraph.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)

using namespace skerrow;

/// The running application's delegate, model and panel on the offscreen screen, fed by the services' own
/// activity reports.
class IslandOnScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto scheduler = std::make_shared<MainScheduler>();
        services = std::make_unique<ServiceGraph>(ServiceGraph::Context{.defaults = preferences.preferences(),
                                                                        .folders = folders,
                                                                        .notifications = notifications,
                                                                        .scheduler = scheduler,
                                                                        .arguments = {"brimlet"},
                                                                        .now = wallClock});
        delegate = std::make_unique<AppDelegate>(AppDelegate::Context{
            *services, preferences, folders, notifications, {"brimlet"}, workspace, scheduler, displayOptions, desktopWindows});
        delegate->launch();
        ASSERT_TRUE(test::waitUntil([&] { return panel().islandRect().width() == 212; }));
    }
    void TearDown() override
    {
        // The offscreen platform can neither raise nor shape windows, and says so each time.
        for (const QString& warning : test::takeWarnings()) {
            if (!warning.startsWith("This plugin does not support")) ADD_FAILURE() << warning.toStdString();
        }
    }

    IslandModel& model() { return delegate->model(); }
    IslandPanel& panel() { return *delegate->panel(); }
    /// The size of the island's rectangle in the panel.
    QSize island() { return panel().islandRect().size(); }

    static ActivityItem notification(int lines)
    {
        ActivityItem item("notification", ActivityKind::notification, "Ana");
        item.card = NotificationCard{"Ana", lines == 1 ? "Oi" : ""};
        return item;
    }

    test::TempHome home;
    UserFolders folders = UserFolders::fromEnvironment();
    PreferencesStore preferences{folders.configFolder() + "/preferences.json"};
    AppNotifications notifications;
    WorkspaceEvents workspace;
    DisplayOptions displayOptions;
    DesktopWindows desktopWindows{"Brimlet"};
    std::unique_ptr<ServiceGraph> services;
    std::unique_ptr<AppDelegate> delegate;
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
    test::waitUntil([] { return false; }, 600);
    EXPECT_EQ(model().islandSize(), IslandSize::normal);
    EXPECT_EQ(model().islandSizePanel(), IslandSize::normal);
    EXPECT_EQ(model().openSize(), QSizeF(780, 300));
    EXPECT_EQ(panel().geometry(), normal);
}
