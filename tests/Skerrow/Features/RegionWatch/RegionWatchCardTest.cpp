// The region watch card over the real service: a desktop that offers no windows (a Wayland session) for the
// permission form, and one window whose captures the test hands out for the watching form. Each form is clicked
// with pointer events; a grab of each goes to the screenshot folder when one is given.
#include "Skerrow/Features/RegionWatch/RegionPickerOverlay.h"
#include "Skerrow/Features/RegionWatch/RegionWatchService.h"
#include "SkerrowKit/Features/RegionWatch/RegionWatch.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"

#include <QQmlContext>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

// Drives the region watch card through its forms with a real service, a clock and scheduler moved
// by hand, and window captures supplied by the test. One test uses the plain WindowCapture, which
// leaves the service asking for permission; the other uses OneWindow, drags a region in the picker
// and follows the watch until the window is gone. The service changes phase, the card's QML
// follows it, and clicks on the card go back to the service. The scheduler has to be advanced for
// the next look at the window to happen.
Q_IMPORT_QML_PLUGIN(Skerrow_RegionWatchPlugin)

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// One window of another program at (0, 0, 600, 400); its captures are a gradient, its presence as the test sets.
class OneWindow : public WindowCapture {
public:
    bool hasAccess() override { return true; }
    std::vector<WatchWindow> windowList() override { return {{7, "Terminal", 99, {0, 0, 600, 400}, 0}}; }
    WindowPresence presence(std::uint32_t) override { return shownAs; }
    // Draws at whatever pixel size is asked for and ignores the window and region. Red runs from
    // 40 to 239 and blue from 160 to 249, then both start over, so the values stay below 256 at
    // any size.
    std::optional<QImage> capture(std::uint32_t, Rect, Size pixels) override
    {
        QImage image(int(pixels.width), int(pixels.height), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 + x % 200, 90, 160 + y % 90));
        }
        return image;
    }
    // Atomic, so the test can change it even while presence is called from another thread.
    std::atomic<WindowPresence> shownAs{WindowPresence::onScreen};
};

class RegionWatchCardTest : public ::testing::Test {
protected:
    void show(RegionWatchService& service)
    {
        // Has to come before show, because the card's watch binding looks the service up by this
        // name as it loads.
        harness.engine().rootContext()->setContextProperty("watchService", &service);
        root = harness.show("import QtQuick\nimport Skerrow.RegionWatch\n"
                            "RegionWatchCard { watch: watchService }",
                            748, 246);
        ASSERT_TRUE(root);
    }
    QQuickItem* item(const char* name) { return findItem(root, name); }
    // False for a form that was never made as well as for a hidden one, so a test need not know
    // which it is.
    bool shows(const char* name)
    {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    // Clicks the middle of the item in window coordinates. The assertion stops this helper on a
    // missing item, while the calling test runs on.
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre.toPoint());
    }
    QString text(const char* name) { return item(name)->property("text").toString(); }
    void screenshot(const char* name)
    {
        if (const char* folder = std::getenv("SKERROW_SCREENSHOTS")) {
            harness.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
        }
    }

    DesignHarness harness;
    ManualScheduler scheduler;
    Date now{1700000000};
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(RegionWatchCardTest, withoutWindowsToReadThePermissionFormOffersOnlyTryingAgainAndCancelling)
{
    WindowCapture none;
    RegionWatchService service{{.windows = none, .scheduler = scheduler, .now = [this] { return now; }}};
    show(service);
    EXPECT_FALSE(root->isVisible()) << "nothing while idle";
    service.begin();
    ASSERT_EQ(service.phaseName(), "needsPermission");
    EXPECT_TRUE(shows("permissionForm"));
    EXPECT_FALSE(shows("stillDeniedHint"));
    // Trying again finds the same lack of access, so the phase stays as it was and the hint is the
    // visible answer to the click.
    click(item("retryButton"));
    EXPECT_EQ(service.phaseName(), "needsPermission");
    EXPECT_TRUE(waitUntil([&] { return shows("stillDeniedHint"); }));
    EXPECT_EQ(service.overlay(), nullptr) << "nothing is picked or captured";
    screenshot("region-watch-permission");
    click(item("cancelButton"));
    EXPECT_EQ(service.phaseName(), "idle");
    // Cancelling also forgets the refusal, so the hint does not carry over into the next attempt.
    EXPECT_FALSE(service.stillDenied());
    EXPECT_TRUE(waitUntil([&] { return !root->isVisible(); }));
}

TEST_F(RegionWatchCardTest, theWatchingFormShowsTheRegionItsProgramAndTheTimeSinceTheChange)
{
    OneWindow window;
    // The harness's engine is passed in for the picker, which is a QML window of its own.
    RegionWatchService service{
        {.windows = window, .scheduler = scheduler, .now = [this] { return now; }, .engine = &harness.engine()}};
    show(service);
    service.begin();
    ASSERT_NE(service.overlay(), nullptr);
    QQuickView* picker = service.overlay()->windows().front();
    // The drag runs from (100, 100) to (300, 160), which picks a region of 200 × 60 inside the
    // window's 600 × 400. Releasing the button starts the watch.
    QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(picker, QPoint(200, 150));
    QTest::mouseMove(picker, QPoint(300, 160));
    QTest::mouseRelease(picker, Qt::LeftButton, {}, QPoint(300, 160));
    ASSERT_EQ(service.phaseName(), "watching");
    EXPECT_TRUE(shows("watchingForm"));
    EXPECT_EQ(text("watchTitle"), "VIGIANDO · TERMINAL");
    EXPECT_EQ(text("watchStatus"), "Sem mudanças ainda");
    // Advancing the scheduler later can run only what is already pending, so the test waits until
    // something is.
    ASSERT_TRUE(waitUntil([&] { return scheduler.pending() > 0; }));
    // 200 × 60 points, captured at 400 × 120: at most 240 wide, proportions kept.
    QQuickItem* box = item("thumbnailBox");
    // The width of 400 is brought down to 240, a factor of 0.6, and the height follows: 120 × 0.6
    // = 72.
    EXPECT_TRUE(waitUntil([&] { return box->width() == 240 && box->height() == 72; }));
    EXPECT_FALSE(shows("thumbnailWaiting"));
    EXPECT_EQ(item("stopButton")->property("title").toString(), "Parar");
    screenshot("region-watch-watching");

    // A hidden window changes the status line at the next look, one interval on; the watch itself
    // goes on.
    window.shownAs = WindowPresence::hidden;
    scheduler.advance(RegionWatch::interval);
    EXPECT_TRUE(waitUntil([&] { return text("watchStatus") == "Janela escondida"; }));

    window.shownAs = WindowPresence::gone;
    now = now + 4;
    scheduler.advance(RegionWatch::interval);
    // A window that is gone ends the watch, but the card stays up to say so until it is closed.
    ASSERT_EQ(service.phaseName(), "gone");
    EXPECT_TRUE(waitUntil([&] { return text("watchStatus") == "A janela sumiu. A vigia parou."; }));
    EXPECT_EQ(text("watchTitle"), "VIGIA PAROU · TERMINAL");
    // The same button serves both phases: it stops a running watch and closes one that has ended.
    EXPECT_EQ(item("stopButton")->property("title").toString(), "Fechar");
    EXPECT_FALSE(service.thumbnail().isNull()) << "the last capture stays";
    screenshot("region-watch-gone");
    click(item("stopButton"));
    EXPECT_EQ(service.phaseName(), "idle");
}
