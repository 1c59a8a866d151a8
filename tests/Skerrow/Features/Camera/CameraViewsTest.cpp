// The teleprompter, the mirror and the mirror card over their real services, driven by pointer events.
#include "Skerrow/Features/Camera/CameraService.h"
#include "Skerrow/Features/Camera/TeleprompterService.h"
#include "Skerrow/Platform/CameraSource.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtEndian>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Refers to the statically linked plugin, so the linker keeps it and the `import Skerrow.Camera`
// in show() can find its types.
Q_IMPORT_QML_PLUGIN(Skerrow_CameraPlugin)

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// A camera with no device, as this machine has, unless told there is one (its pictures never come).
class NoCamera : public CameraSource {
public:
    void start() override {}
    void stop() override {}
    bool hasCamera() const override { return present; }
    // Answers at once and with nothing, so no test here ever writes a photo.
    void capture(std::function<void(std::optional<QImage>)> done) override { done(std::nullopt); }
    // Keeps the object the view hands over, so a test can push frames into it as a camera would.
    void attachPreview(QObject* output) override { preview = output; }
    bool present = false;
    QObject* preview = nullptr;
};

class CameraViewsTest : public ::testing::Test {
protected:
    // These are the names the QML snippets use for the services, so they must be set before show()
    // loads any.
    CameraViewsTest()
    {
        harness.engine().rootContext()->setContextProperty("prompterService", &prompter);
        harness.engine().rootContext()->setContextProperty("cameraService", &camera);
    }
    // Adds the imports in front of the body and makes the result the root that item(), text() and
    // click() search. It waits for a frame, so that positions are settled before anything is
    // clicked.
    QQuickItem* show(const QByteArray& body, int width, int height)
    {
        root = harness.show("import QtQuick\nimport Skerrow.Camera\n" + body, width, height);
        EXPECT_TRUE(test::nextFrame(harness.window()));
        return root;
    }
    /// The item of that name, the visible one where there are several.
    QQuickItem* item(const char* name)
    {
        // When none is visible the first hidden one comes back, which lets tests expect
        // isVisible() to be false. A name that is not there at all fails the test and gives null.
        const QList<QQuickItem*> found = test::allDrawn(root, QString::fromUtf8(name));
        for (auto* candidate : found) {
            if (candidate->isVisible()) return candidate;
        }
        if (found.isEmpty()) ADD_FAILURE() << "no item named " << name;
        return found.isEmpty() ? nullptr : found.first();
    }
    QString text(const char* name)
    {
        auto* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    void click(const char* name)
    {
        auto* target = item(name);
        ASSERT_TRUE(target);
        // The centre is mapped to scene coordinates because the click goes to the window and not
        // to the item. The frame awaited afterwards lets the bindings show the result.
        const QPoint point = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, point);
        EXPECT_TRUE(test::nextFrame(harness.window()));
    }

    TempHome home;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    NoCamera source;
    // The clock is the scheduler's own time, so one advance() moves both the reading position and
    // its timers. The locale is fixed, so the expected texts do not depend on the machine.
    TeleprompterService prompter{{.defaults = defaults,
                                  .store = QuickNoteStore((home.dataFolder() / "roteiro.txt").string()),
                                  .scheduler = scheduler,
                                  .now = [this] { return Date{scheduler.now()}; },
                                  .locale = [] { return std::string("pt_BR"); }}};
    // A fixed time is enough, as no photo is ever saved and so none is named after it.
    CameraService camera{{.defaults = defaults,
                          .scheduler = scheduler,
                          .source = source,
                          .pictures = (home.path() / "Imagens").string(),
                          .now = [] { return Date{0}; }}};
    // Declared after the services, so it goes first and no QML is left bound to a destroyed
    // service.
    DesignHarness harness;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(CameraViewsTest, theEditorSummarisesTheScriptAndStartsReadingWithItsSpeed)
{
    prompter.open();
    show("TeleprompterView { anchors.fill: parent; prompter: prompterService }", 680, 260);
    EXPECT_FALSE(item("prompterStart")->isEnabled()) << "an empty script starts nothing";
    EXPECT_FALSE(item("prompterSummary")->isVisible());

    std::string words;
    // Each round adds one word. The trailing blank must not count as another.
    for (int i = 0; i < 100; ++i) words += "palavra ";
    prompter.setText(QString::fromStdString(words));
    EXPECT_TRUE(test::nextFrame(harness.window()));
    // 100 words in 40 s is 2.5 words a second at normal speed. At 1,5× the same script takes 40 /
    // 1.5 = 26.7 s, shown as 27 below.
    EXPECT_EQ(text("prompterSummary"), "100 palavras · ~40 s");
    click("speed_5");
    // The preference holds the level and not the factor: 5 stands for 1,5×, and one step down, 4,
    // for 1,25×.
    EXPECT_EQ(defaults.number("teleprompterSpeed"), 5);
    EXPECT_EQ(text("prompterSpeedLabel"), "1,5×");
    EXPECT_EQ(text("prompterSummary"), "100 palavras · ~27 s");

    click("prompterStart");
    EXPECT_EQ(prompter.mode(), TeleprompterService::Mode::reading);
    EXPECT_EQ(prompter.reader().level, 5);
    // At the start the row before the first line is blank and the first line stands highlighted on the second.
    EXPECT_EQ(text("prompterRow0"), " ");
    EXPECT_TRUE(text("prompterRow1").startsWith("palavra palavra"));
    EXPECT_EQ(text("prompterBadge"), "1,5×");
    click("prompter_minus");
    EXPECT_EQ(text("prompterBadge"), "1,25×");
    EXPECT_EQ(defaults.number("teleprompterSpeed"), 4) << "the speed used while reading becomes the editor's";
    click("prompter_xmark");
    EXPECT_EQ(prompter.mode(), TeleprompterService::Mode::editing);
}

TEST_F(CameraViewsTest, aFinishedScriptRestsOnItsLastLineWithTheEnd)
{
    prompter.open();
    prompter.setText("um\ndois\ntrês");
    show("TeleprompterView { anchors.fill: parent; prompter: prompterService }", 680, 260);
    prompter.start(3, 0);
    // Five seconds are enough to read through three lines of one word each.
    scheduler.advance(5);
    EXPECT_TRUE(test::nextFrame(harness.window()));
    EXPECT_TRUE(item("prompterEnd")->isVisible());
    // The last line rests on the second row, where lines are read, with the one before it above
    // and a blank below, so the text does not scroll away at the end.
    EXPECT_EQ(text("prompterRow0"), "dois");
    EXPECT_EQ(text("prompterRow1"), "três");
    EXPECT_EQ(text("prompterRow2"), " ");
    EXPECT_EQ(item("prompterPlay")->property("label").toString(), "Continuar");
}

TEST_F(CameraViewsTest, theMirrorWithoutACameraShowsOnlyThatNoLiveStateAndNoShutter)
{
    camera.setMirrorPlace(IslandTab::shortcuts);
    camera.setMirrorOpen(true);
    // The service is told to run the mirror, so whatever is hidden below is hidden for want of a
    // camera and not because the mirror is closed.
    camera.update(true, IslandTab::shortcuts);
    // Both layouts are drawn in turn, and the trace names the one that failed.
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "full");
        show(QByteArray("MirrorView { anchors.fill: parent; camera: cameraService; compact: ") +
                 (compact ? "true" : "false") + " }",
             680, 220);
        EXPECT_TRUE(item("mirrorNoCamera")->isVisible());
        for (const char* name : {"mirrorLive", "mirrorOnState", "mirrorControls", "mirrorShutter"}) {
            EXPECT_FALSE(item(name)->isVisible()) << name;
        }
    }
    // Nor does the service count down for a photo that cannot come.
    camera.shutterTapped();
    EXPECT_EQ(camera.countdown(), 0);
}

namespace {

/// A 160 × 90 camera frame, red on its left half and blue on its right.
QVideoFrame halvedFrame()
{
    QVideoFrame frame(QVideoFrameFormat(QSize(160, 90), QVideoFrameFormat::Format_RGBA8888));
    // The pixels can be reached only while the frame is mapped, and it has to be unmapped again
    // before it is shown.
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < 90; ++y) {
        // Rows are found through bytesPerLine, since a row may take more than 160 × 4 bytes.
        auto* pixel = reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0));
        // The format stores bytes in the order red, green, blue, alpha. Written little-endian,
        // 0xff0000ff becomes ff 00 00 ff, opaque red, and 0xffff0000 becomes 00 00 ff ff, opaque
        // blue.
        for (int x = 0; x < 160; ++x) pixel[x] = qToLittleEndian(x < 80 ? 0xff0000ffu : 0xffff0000u);
    }
    frame.unmap();
    return frame;
}

}  // namespace

// These tests draw with Qt Quick's software adaptation, which cannot draw a VideoOutput: there the mirror paints
// the camera's frames itself, filling its picture and turned as the mirroring switch says.
TEST_F(CameraViewsTest, theMirrorPaintsTheCamerasFramesWhereNoVideoOutputDraws)
{
    source.present = true;
    camera.setMirrorPlace(IslandTab::shortcuts);
    camera.setMirrorOpen(true);
    camera.update(true, IslandTab::shortcuts);
    show("MirrorView { anchors.fill: parent; camera: cameraService }", 680, 220);
    // Set only if the view has called attachPreview(), so this also checks that the mirror joined
    // itself to the camera.
    ASSERT_TRUE(source.preview);
    QVideoSink* sink = nullptr;
    // The preview is known here only as a QObject, so its sink is asked for by name through the
    // meta-object.
    QMetaObject::invokeMethod(source.preview, "videoSink", Q_RETURN_ARG(QVideoSink*, sink));
    ASSERT_TRUE(sink);
    sink->setVideoFrame(halvedFrame());
    auto* preview = item("mirrorPreview");
    // Grabs the window afresh on each call and reads one pixel at half height. 0.15 and 0.85 lie
    // well inside the two halves, away from the seam in the middle.
    const auto colour = [&](double fx) { return harness.grab().pixelColor(sceneAt(preview, fx, 0.5)); };
    EXPECT_TRUE(waitUntil([&] { return colour(0.15) == QColor(Qt::blue); })) << "mirrored, the right half on the left";
    EXPECT_EQ(colour(0.85), QColor(Qt::red));
    // No new frame is sent after this click, so the switch has to turn the picture already on
    // show.
    click("mirrorMirroring");
    EXPECT_TRUE(waitUntil([&] { return colour(0.15) == QColor(Qt::red); }));
    EXPECT_EQ(colour(0.85), QColor(Qt::blue));
    // Without a graphics device, Qt converts the frames on the processor and says so once.
    for (const QString& warning : takeWarnings())
        EXPECT_TRUE(warning.contains("CPU conversion")) << warning.toStdString();
}

TEST_F(CameraViewsTest, theMirrorsSwitchesWriteThePreferences)
{
    // Set before the view is built, so that the mirror starts out with a camera and shows its
    // controls.
    source.present = true;
    camera.setMirrorPlace(IslandTab::shortcuts);
    camera.setMirrorOpen(true);
    camera.update(true, IslandTab::shortcuts);
    show("MirrorView { anchors.fill: parent; camera: cameraService }", 680, 220);
    EXPECT_FALSE(item("mirrorNoCamera")->isVisible());
    EXPECT_TRUE(item("mirrorOnState")->isVisible());
    // Mirroring is on by default, so the first click stores false.
    click("mirrorMirroring");
    EXPECT_EQ(defaults.boolean("mirrorPhotoMirrored"), false);
    // Off is stored as 0 seconds. The second click brings the countdown back, and the shutter then
    // starts from 3.
    click("mirrorCountdownSwitch");
    EXPECT_EQ(defaults.number("mirrorCountdownSeconds"), 0);
    click("mirrorCountdownSwitch");
    click("mirrorShutter");
    EXPECT_EQ(camera.countdown(), 3);
}

TEST_F(CameraViewsTest, theMirrorCardOpensTheMirror)
{
    // The wrapping Item turns the card's signal into a property that the test can read from the
    // root.
    const QByteArray card = "Item { property bool opened: false; MirrorCard { width: 200; height: 80; "
                            "camera: cameraService; onOpenRequested: parent.opened = true } }";
    show(card, 200, 80);
    EXPECT_EQ(text("mirrorCardHint"), "Nenhuma câmera encontrada") << "no picture promised without a camera";
    source.present = true;
    // The card is built again because setting `present` directly announces no change.
    show(card, 200, 80);
    EXPECT_EQ(text("mirrorCardHint"), "Toque para se ver");
    click("mirrorCard");
    EXPECT_TRUE(root->property("opened").toBool());
}
