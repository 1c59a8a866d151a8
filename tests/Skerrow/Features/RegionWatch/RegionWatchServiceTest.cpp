// The region watch over a private X display: a real window of another program (two halves that flip between
// black and white on a signal), the real picker dragged with pointer events, the real window list and captures,
// and a hand-moved clock for the 2-second cycle.
#include "Skerrow/Features/RegionWatch/RegionWatchService.h"
#include "Skerrow/Features/RegionWatch/RegionPickerOverlay.h"
#include "Skerrow/Platform/X11WindowCapture.h"
#include "SkerrowKit/Features/RegionWatch/RegionWatch.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <csignal>
#include <xcb/xcb.h>

Q_IMPORT_QML_PLUGIN(Skerrow_RegionWatchPlugin)

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// The test window's place on the screen: its left half is x 100–300, its right half 300–500.
constexpr int windowX = 100, windowY = 100, windowWidth = 400, windowHeight = 200;

/// Counts what the watch reported: items and removals.
struct Reports {
    std::vector<std::optional<ActivityItem>> items;
    int count(const std::string& title) const
    {
        return int(
            std::count_if(items.begin(), items.end(), [&](const auto& item) { return item && item->title == title; }));
    }
};

class RegionWatchServiceTest : public ::testing::Test {
protected:
    RegionWatchServiceTest()
    {
        service.onActivity = [this](std::optional<ActivityItem> item) { reports.items.push_back(std::move(item)); };
    }

    /// Starts the other program's window and waits until the window list shows it.
    void openTarget()
    {
        target = std::make_unique<ChildProcess>(
            std::vector<std::string>{SKERROW_WATCH_TARGET, std::to_string(windowX), std::to_string(windowY),
                                     std::to_string(windowWidth), std::to_string(windowHeight)},
            "", ChildProcess::Options{.keepInputOpen = true});
        ASSERT_TRUE(waitUntil([&] { return targetWindow() != 0; }));
    }
    std::uint32_t targetWindow()
    {
        for (const auto& window : windows.windowList()) {
            if (window.ownerName == "WatchTarget") return window.id;
        }
        return 0;
    }

    /// A drag over the picker of the first screen, in its own (and here the root's) coordinates.
    void drag(QPoint from, QPoint to)
    {
        ASSERT_NE(service.overlay(), nullptr);
        QQuickView* view = service.overlay()->windows().front();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }

    /// Waits for the sample the cycle took: the next cycle is then scheduled.
    void awaitSample()
    {
        ASSERT_TRUE(waitUntil([&] { return scheduler.pending() > 0; }));
    }
    /// One more cycle, 2 seconds on.
    void cycle()
    {
        now = now + RegionWatch::interval;
        scheduler.advance(RegionWatch::interval);
        awaitSample();
    }
    void flip(int signal)
    {
        const QImage before = windows
                                  .capture(targetWindow(), {0, 0, double(windowWidth), double(windowHeight)},
                                           {double(windowWidth), double(windowHeight)})
                                  .value_or(QImage());
        ::kill(target->pid(), signal);
        // The program redraws on its own turn: wait until a fresh capture shows it.
        ASSERT_TRUE(waitUntil([&] {
            return windows.capture(targetWindow(), {0, 0, double(windowWidth), double(windowHeight)},
                                   {double(windowWidth), double(windowHeight)}) != before;
        }));
    }

    DesignHarness harness;
    ManualScheduler scheduler;
    Date now{1700000000};
    X11WindowCapture windows;
    RegionWatchService service{
        {.windows = windows, .scheduler = scheduler, .now = [this] { return now; }, .engine = &harness.engine()}};
    Reports reports;
    std::unique_ptr<ChildProcess> target;
};

}  // namespace

TEST_F(RegionWatchServiceTest, aChangeInTheRegionIsToldAndOneOutsideItIsNot)
{
    openTarget();
    service.begin();
    EXPECT_EQ(service.phaseName(), "picking");
    service.begin();  // a second begin while picking does nothing
    EXPECT_EQ(service.phaseName(), "picking");

    // Over the left half, spilling 10 points above the window: the region is clipped to it.
    drag({110, 90}, {280, 170});
    ASSERT_EQ(service.phaseName(), "watching");
    ASSERT_TRUE(service.target());
    EXPECT_EQ(service.target()->appName, "WatchTarget");
    EXPECT_EQ(service.target()->windowID, targetWindow());
    EXPECT_EQ(service.target()->region, Rect(10, 0, 170, 70));
    EXPECT_EQ(service.overlay(), nullptr);
    awaitSample();
    EXPECT_EQ(service.thumbnailImage().size(), QSize(340, 140)) << "twice the region's points";

    flip(SIGUSR2);  // the right half, outside the region
    cycle();
    cycle();
    EXPECT_EQ(reports.count("Mudou"), 0);

    flip(SIGUSR1);  // the left half
    cycle();
    EXPECT_EQ(reports.count("Mudou"), 0) << "one sample is not yet a change";
    cycle();
    EXPECT_EQ(reports.count("Mudou"), 1);
    EXPECT_EQ(service.state().changedAt(), now);
    EXPECT_EQ(reports.items.back(), RegionWatch::activity("WatchTarget", now));
    EXPECT_EQ(service.status()["text"].toString(), "Mudou há 0 s");
}

TEST_F(RegionWatchServiceTest, anUnmappedWindowPausesTheWatchAndAClosedOneEndsIt)
{
    openTarget();
    service.begin();
    drag({120, 120}, {260, 200});
    ASSERT_EQ(service.phaseName(), "watching");
    awaitSample();

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_unmap_window(connection, targetWindow());
    xcb_flush(connection);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const int capturesBefore = service.captures();
    cycle();
    EXPECT_TRUE(service.paused());
    EXPECT_EQ(service.status()["text"].toString(), "Janela escondida");
    EXPECT_EQ(service.captures(), capturesBefore) << "a hidden window is not captured";

    xcb_map_window(connection, service.target()->windowID);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    cycle();
    EXPECT_FALSE(service.paused());

    target->kill();
    target->finish();
    now = now + RegionWatch::interval;
    scheduler.advance(RegionWatch::interval);
    ASSERT_TRUE(waitUntil([&] { return service.phaseName() == "gone"; }));
    EXPECT_EQ(reports.count("Vigia parou"), 1);
    EXPECT_EQ(service.appName(), "WatchTarget") << "the card still names the program";
    EXPECT_EQ(service.status()["text"].toString(), "A janela sumiu. A vigia parou.");
    EXPECT_EQ(scheduler.pending(), 0u) << "the loop has ended";

    service.stop();
    EXPECT_EQ(service.phaseName(), "idle");
    EXPECT_EQ(reports.items.back(), std::nullopt) << "stop removes the activity";
}

TEST_F(RegionWatchServiceTest, aDragOverNoWindowOrACancelReturnsToIdle)
{
    service.begin();
    drag({600, 400}, {700, 500});
    EXPECT_EQ(service.phaseName(), "idle");
    EXPECT_EQ(service.message(), "Não achei uma janela sob o trecho. Tente de novo sobre uma janela de app.");
    scheduler.advance(5);
    service.begin();  // a begin clears the message
    EXPECT_EQ(service.message(), "");

    // A click and a narrow drag leave the picker up; Escape then ends it with nothing.
    drag({300, 300}, {300, 300});
    drag({300, 300}, {320, 500});
    EXPECT_EQ(service.phaseName(), "picking");
    QQuickView* view = service.overlay()->windows().front();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(service.phaseName(), "idle");
    EXPECT_EQ(service.message(), "");
    EXPECT_TRUE(reports.items.empty());
}

TEST_F(RegionWatchServiceTest, theNotFoundMessageClearsSixSecondsAfterItsLastSetting)
{
    service.begin();
    drag({600, 400}, {700, 500});
    scheduler.advance(4);
    service.begin();
    drag({600, 400}, {700, 500});
    scheduler.advance(4);
    EXPECT_FALSE(service.message().isEmpty()) << "the second message restarted the 6 seconds";
    scheduler.advance(2);
    EXPECT_TRUE(service.message().isEmpty());
}

TEST_F(RegionWatchServiceTest, aStopWhileACaptureIsOutDropsItsResult)
{
    openTarget();
    service.begin();
    drag({120, 120}, {260, 200});
    ASSERT_EQ(service.phaseName(), "watching");
    // The first capture is out on the capture thread; the stop comes before its result is handed back.
    service.stop();
    QTest::qWait(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(service.phaseName(), "idle");
    EXPECT_TRUE(service.thumbnailImage().isNull());
    EXPECT_EQ(scheduler.pending(), 0u);
    ASSERT_EQ(reports.items.size(), 1u);
    EXPECT_EQ(reports.items.front(), std::nullopt);
}

TEST(X11WindowCapture, underAWaylandSessionNothingIsListedOrCaptured)
{
    ChildProcess target({SKERROW_WATCH_TARGET, "100", "100", "200", "100"}, "",
                        ChildProcess::Options{.keepInputOpen = true});
    X11WindowCapture onX11;
    ASSERT_TRUE(waitUntil([&] { return !onX11.windowList().empty(); }));
    const auto window = onX11.windowList().front().id;

    qputenv("WAYLAND_DISPLAY", "wayland-0");
    X11WindowCapture onWayland;
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(onWayland.hasAccess());
    EXPECT_TRUE(onWayland.windowList().empty());
    EXPECT_EQ(onWayland.presence(window), WindowPresence::gone);
    EXPECT_EQ(onWayland.capture(window, {0, 0, 50, 50}, {100, 100}), std::nullopt);
}

TEST(X11WindowCapture, aWindowInFrontIsNeverReadInTheWatchedWindowsPlace)
{
    X11WindowCapture windows;
    const auto find = [&](std::int32_t pid) -> std::uint32_t {
        for (const auto& window : windows.windowList()) {
            if (window.ownerPID == pid) return window.id;
        }
        return 0;
    };
    ChildProcess watched({SKERROW_WATCH_TARGET, "100", "100", "200", "100"}, "",
                         ChildProcess::Options{.keepInputOpen = true});
    ASSERT_TRUE(waitUntil([&] { return find(watched.pid()) != 0; }));
    const std::uint32_t window = find(watched.pid());
    windows.follow(window);
    // Another program's window over the whole of it, whose halves turn white.
    ChildProcess cover({SKERROW_WATCH_TARGET, "90", "90", "300", "200"}, "",
                       ChildProcess::Options{.keepInputOpen = true});
    ASSERT_TRUE(waitUntil([&] { return find(cover.pid()) != 0; }));
    ::kill(cover.pid(), SIGUSR1);
    ::kill(cover.pid(), SIGUSR2);
    const Rect region(10, 10, 60, 60);
    const auto onScreen = [&] {
        X11WindowCapture plain;
        return plain.capture(find(cover.pid()), {0, 0, 100, 100}, {100, 100});
    };
    ASSERT_TRUE(waitUntil([&] { return onScreen() && onScreen()->pixel(5, 5) == qRgb(255, 255, 255); }));
    const auto captured = windows.capture(window, region, {60, 60});
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->pixel(30, 30), qRgb(0, 0, 0)) << "the watched window's own black, not the white in front";
    windows.unfollow(window);
}
