/*
 * Renders the seasonal layers, such as snow, frost and sun, in a harness window and judges them by
 * pixels, by visibility and by each layer's own count of painted frames. The frame counts show
 * that a layer paints when something on it changed and rests otherwise. Other tests switch the
 * season in the preferences, wait for the theme to follow and then look at which layers show.
 * Tests that need exact movement replace the snow's clock, so flakes move only as far as the test
 * says.
 */
#include "Skerrow/Island/SeasonDecorations.h"
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/SnowfallLayer.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace skerrow;
using test::findItem;

namespace {

// Compares exactly, so a pixel only slightly tinted by a flake's soft edge already counts as
// drawn.
bool isMagenta(QRgb pixel) { return qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 255; }

/// How many pixels of the image are not the window's magenta.
int drawnPixels(const QImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The comparison adds 1 for a drawn pixel and 0 for an untouched one.
        for (int x = 0; x < image.width(); ++x) drawn += !isMagenta(image.pixel(x, y));
    }
    return drawn;
}

class SeasonDecorationsTest : public testing::Test {
protected:
    SeasonDecorationsTest() { harness.window().setColor(Qt::magenta); }

    // Puts the imports before the body, so each test writes only the item it is about.
    QQuickItem* show(const QByteArray& body, int width, int height)
    {
        return harness.show("import QtQuick\nimport Skerrow.Design\nimport Skerrow.Island\n" + body, width, height);
    }

    test::DesignHarness harness;
};

}  // namespace

TEST_F(SeasonDecorationsTest, snowNeedsMoreThanEightPointsEachWay)
{
    struct Row {
        int width, height;
        bool draws;
    };
    // The bound is exclusive and holds for each side by itself: 8 is too little even beside 100,
    // while 9 × 9 is enough.
    const Row rows[] = {{8, 100, false}, {100, 8, false}, {9, 9, true}, {300, 120, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " × " + std::to_string(row.height));
        // Large flakes, so even the smallest layer shows one.
        ASSERT_TRUE(show("SnowfallLayer { count: 34; flakeScale: 4; color: \"white\"; reduceMotion: true }", row.width,
                         row.height));
        QTest::qWait(50);
        // Only the layer's own area is examined, so the rest of the window has no say in the
        // result.
        EXPECT_EQ(drawnPixels(harness.grab().copy(0, 0, row.width, row.height)) > 0, row.draws);
    }
}

TEST_F(SeasonDecorationsTest, noFlakeShowsOutsideTheIslandsCorners)
{
    // Corners of 40 on 80 × 80 make a circle; flakes 6 times their size fill it.
    ASSERT_TRUE(show("SnowfallLayer { count: 34; flakeScale: 6; color: \"white\"; reduceMotion: true; "
                     "radius: 40; topRadius: 40 }",
                     80, 80));
    QTest::qWait(50);
    const QImage image = harness.grab();
    // Pixels are measured from their centres, hence the 0.5 added to x and y. The limit of 40.5
    // allows half a pixel for the smoothed edge of the circle of radius 40.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const bool drawn = !isMagenta(image.pixel(x, y));
            (std::hypot(x + 0.5 - 40, y + 0.5 - 40) <= 40.5 ? inside : outside) += drawn;
        }
    }
    // Without this, a layer that drew nothing at all would pass the check on the outside.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(SeasonDecorationsTest, underReducedMotionTheSnowAndTheSunStandStill)
{
    for (const QByteArray& qml :
         {QByteArray("SnowfallLayer { active: true; count: 34; color: \"white\"; reduceMotion: true }"),
          QByteArray("ViceSkyOverlay { active: true; sunTop: \"yellow\"; sunBottom: \"red\"; reduceMotion: true }")}) {
        SCOPED_TRACE(qml.toStdString());
        QQuickItem* item = show(qml, 300, 200);
        ASSERT_TRUE(item);
        QTest::qWait(50);
        const QImage first = harness.grab();
        // Long enough for a running animation to change the image, which must come out identical
        // to the first.
        QTest::qWait(400);
        EXPECT_EQ(harness.grab(), first);
        // A few frames are allowed for showing and grabbing the item. The moving snow below has to
        // reach 4, one more than a still layer may have.
        EXPECT_LE(item->property("frames").toInt(), 3) << "no timeline runs";
    }
    // Moving, the snow redraws on its own.
    QQuickItem* moving = show("SnowfallLayer { active: true; count: 34; color: \"white\" }", 300, 200);
    ASSERT_TRUE(moving);
    EXPECT_TRUE(test::waitUntil([&] { return moving->property("frames").toInt() >= 4; }));
}

TEST_F(SeasonDecorationsTest, theSnowAsksForAFrameOnlyWhenAFlakeMovedAPixel)
{
    auto* snow = qobject_cast<SnowfallLayer*>(
        show("SnowfallLayer { active: true; count: 34; color: \"white\" }", 300, 200));
    ASSERT_TRUE(snow);
    // 2026-12-19 12:00 UTC, read at each of the layer's ticks.
    double now = 851'256'000;
    int reads = 0;
    // The clock captures both variables by reference: the test moves time by changing now, and the
    // growing number of reads proves that the layer ticked.
    snow->setClock([&] {
        ++reads;
        return now;
    });
    // Brings the layer up to the fixed clock before its frames are counted, so the first painting
    // is not taken for a movement.
    harness.grab();
    const int still = snow->frames();
    const int readsBefore = reads;
    // Waiting for reads rather than for time keeps the next check honest: the frame count stands
    // still although the layer looked at the clock five more times.
    ASSERT_TRUE(test::waitUntil([&] { return reads >= readsBefore + 5; })) << "the layer keeps ticking";
    EXPECT_EQ(snow->frames(), still) << "no flake moved: no frame";

    // A hundredth of a millisecond moves no flake by a thousandth of a point: still on the same pixels.
    now += 0.00001;
    const int nudged = reads;
    ASSERT_TRUE(test::waitUntil([&] { return reads >= nudged + 3; }));
    EXPECT_EQ(snow->frames(), still);

    // In a second every flake falls 14 points or more.
    now += 1;
    EXPECT_TRUE(test::waitUntil([&] { return snow->frames() > still; }));
    const int moved = snow->frames();
    const int afterMove = reads;
    // Three more ticks at the same time must add nothing, as the flakes have already been painted
    // where they now are.
    ASSERT_TRUE(test::waitUntil([&] { return reads >= afterMove + 3; }));
    EXPECT_EQ(snow->frames(), moved) << "one frame for the move";
}

TEST_F(SeasonDecorationsTest, theSunShowsTheSkyThroughItsBands)
{
    // 400 × 200: r = 52, centre (316.8, 171.4); band 0 from y 175.56, 1.5 high.
    ASSERT_TRUE(show("ViceSkyOverlay { sunTop: \"yellow\"; sunBottom: \"red\"; reduceMotion: true }", 400, 200));
    QTest::qWait(50);
    const QImage image = harness.grab();
    // The centre of row 176 is at 176.5, between the band's edges at 175.56 and 177.06, so the
    // window's colour shows through.
    EXPECT_TRUE(isMagenta(image.pixel(316, 176))) << "erased inside the first band";
    EXPECT_FALSE(isMagenta(image.pixel(316, 150))) << "the sun above the bands";
    // Row 173 ends at 174, still above the first band, so the sun is whole here.
    EXPECT_FALSE(isMagenta(image.pixel(316, 173)));
    // This point is more than 200 to the left of the centre, far beyond the radius of 52.
    EXPECT_TRUE(isMagenta(image.pixel(100, 100))) << "nothing beside the sun";
    // The comma operator shows the item, waits and then grabs, and only the grabbed image is kept.
    const QImage small = (show("ViceSkyOverlay { sunTop: \"yellow\"; sunBottom: \"red\" }", 120, 200), QTest::qWait(50),
                          harness.grab().copy(0, 0, 120, 200));
    EXPECT_EQ(drawnPixels(small), 0) << "no sun on 120 points or less";
}

TEST_F(SeasonDecorationsTest, eachLookDecoratesOnlyItsLayers)
{
    struct Row {
        const char* choice;
        const char* place;
        const char* shown;
    };
    // Each row names the one layer that may show for a season and a place; an empty name means
    // that none of the three may.
    const Row rows[] = {
        {"christmas", "behind", "frostHorizon"},
        {"christmas", "front", "snowfall"},
        {"christmas", "closed", "snowfall"},
        {"vice", "behind", "viceSun"},
        {"vice", "front", ""},
        {"off", "behind", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.choice) + " " + row.place);
        harness.preferences().set("season.choice", std::string(row.choice));
        // The theme follows the preferences with a delay, so the overlay is only built once the
        // name has arrived. For "off" the name is empty.
        ASSERT_TRUE(test::waitUntil(
            [&] { return harness.theme().seasonName() == (std::string(row.choice) == "off" ? "" : row.choice); }));
        QQuickItem* root = show(QByteArray("SeasonOverlay { place: \"") + row.place + "\" }", 300, 120);
        ASSERT_TRUE(root);
        // All three layers are looked up for each row, so a layer left visible from the wrong
        // season fails as well as a missing one.
        for (const char* name : {"frostHorizon", "snowfall", "viceSun"}) {
            EXPECT_EQ(findItem(root, name)->isVisible(), std::string(name) == row.shown) << name;
        }
    }
    // The master switch off: no decoration though the choice stays.
    harness.preferences().set("season.choice", std::string("christmas"));
    harness.preferences().set("vice.theme", false);
    ASSERT_TRUE(test::waitUntil([&] { return harness.theme().seasonName().isEmpty(); }));
}

TEST_F(SeasonDecorationsTest, theSeasonStrokeComesLateAndGoesAtOnce)
{
    harness.preferences().set("season.choice", std::string("christmas"));
    // The face is built after the theme has its season, so its first frame can already be checked
    // for the Christmas sky.
    ASSERT_TRUE(test::waitUntil([&] { return harness.theme().seasonName() == "christmas"; }));
    IslandFace face{harness.preferences(), &harness.theme()};
    IslandFrame::Input in;
    in.expanded = true;
    // The expanded frame is what the checks below rest on: the stroke, the sky with its three
    // colours and the front layer for the season.
    face.setFrame(in);
    EXPECT_TRUE(face.seasonStroke());
    EXPECT_EQ(face.sky(), static_cast<int>(IslandFrame::Fill::Sky::christmas));
    EXPECT_EQ(face.skyFill().colors().size(), 3);
    EXPECT_EQ(face.seasonLayer(), IslandFace::FrontLayer);

    QQuickItem* root = show("Item { property var face: null\n"
                            "IslandBody { anchors.fill: parent; face: parent.face } }",
                            800, 320);
    ASSERT_TRUE(root);
    // The face is handed over only after the body exists, so the stroke's appearance starts here
    // and the wait below is measured from this point.
    root->setProperty("face", QVariant::fromValue<QObject*>(&face));
    QQuickItem* stroke = findItem(root, "seasonStroke");
    ASSERT_TRUE(stroke);
    // Half of the 0.3 s delay: a stroke that began to fade in at once would already be partly
    // visible.
    QTest::qWait(150);
    EXPECT_EQ(stroke->opacity(), 0) << "not within 0.3 s";
    ASSERT_TRUE(test::waitUntil([&] { return stroke->opacity() == 1; }));
    harness.preferences().set("vice.theme", false);
    ASSERT_TRUE(test::waitUntil([&] { return harness.theme().seasonName().isEmpty(); }));
    // One turn lets the change reach the stroke. There is no waiting for the opacity, since a fade
    // would then pass unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(stroke->opacity(), 0) << "gone without a fade";
    EXPECT_EQ(face.seasonLayer(), IslandFace::NoLayer);
}

TEST_F(SeasonDecorationsTest, aHiddenLayerIsNotDrawnWhileTheIslandChangesSizeAndIsDrawnWhenItShows)
{
    QQuickItem* root = show("Item { FrostHorizon { objectName: \"frost\"; anchors.fill: parent; frost: \"white\" } }",
                            300, 120);
    ASSERT_TRUE(root);
    QQuickItem* frost = findItem(root, "frost");
    ASSERT_TRUE(frost);
    harness.grab();
    root->setVisible(false);
    // This grab comes after hiding and before counting, so frames still owed from the visible
    // state do not spoil the comparison.
    harness.grab();
    const int before = frost->property("frames").toInt();
    // Ten steps shrink the item from 300 × 120 to 200 × 70, as the island's animation would, with
    // a grab for each step.
    for (int step = 1; step <= 10; ++step) {
        root->setSize(QSizeF(300 - 10 * step, 120 - 5 * step));
        harness.grab();
    }
    EXPECT_EQ(frost->property("frames").toInt(), before) << "no frame of the animation painted it";

    root->setVisible(true);
    // The copied area is the item's final size, reached while it was hidden.
    EXPECT_GT(drawnPixels(harness.grab().copy(0, 0, 200, 70)), 0) << "drawn at its size as it shows";
    // Exactly one frame: the ten sizes passed while hidden are not made up for one by one.
    EXPECT_EQ(frost->property("frames").toInt(), before + 1);
}

TEST_F(SeasonDecorationsTest, aStretchedLayerIsDrawnOnceWhileTheIslandChangesSize)
{
    // The frost fills an item that is laid out at the fixed drawn size and scaled to its parent,
    // so a change of the parent's size changes the scale and not the frost's own size.
    QQuickItem* root = show("Item { Stretched { anchors.fill: parent; drawnSize: Qt.size(300, 120)\n"
                            "FrostHorizon { objectName: \"frost\"; anchors.fill: parent; frost: \"white\" } } }",
                            300, 120);
    ASSERT_TRUE(root);
    QQuickItem* frost = findItem(root, "frost");
    ASSERT_TRUE(frost);
    harness.grab();
    const int before = frost->property("frames").toInt();
    for (int step = 1; step <= 10; ++step) {
        root->setSize(QSizeF(300 - 10 * step, 120 - 5 * step));
        harness.grab();
    }
    EXPECT_EQ(frost->property("frames").toInt(), before) << "stretched, not drawn again";
    EXPECT_EQ(frost->width(), 300) << "laid out at the drawn size";
    // Mapping to the scene includes the scaling: the frost is still 300 × 120 in its own
    // coordinates but covers 200 × 70 on the screen.
    const QRectF shown = frost->mapRectToScene(QRectF(0, 0, frost->width(), frost->height()));
    EXPECT_NEAR(shown.width(), 200, 1e-3) << "over the whole item";
    EXPECT_NEAR(shown.height(), 70, 1e-3);
}

namespace {

/// Counts the hover moves an item is sent.
class HoverMoves : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Counts hover moves alone; other events pass by without touching the count.
        count += event->type() == QEvent::HoverMove;
        // Returning false passes the event on, so the watched item still gets its hover and can
        // report that it contains the mouse.
        return false;
    }
};

}  // namespace

TEST_F(SeasonDecorationsTest, fallingFlakesSendNoHoverToWhatThePointerRestsOn)
{
    QQuickItem* root = show("Item { MouseArea { objectName: \"under\"; anchors.fill: parent; hoverEnabled: true }\n"
                            "SnowfallLayer { objectName: \"snow\"; anchors.fill: parent; active: true; count: 34;"
                            " color: \"white\" } }",
                            300, 200);
    ASSERT_TRUE(root);
    auto* snow = qobject_cast<SnowfallLayer*>(findItem(root, "snow"));
    QQuickItem* under = findItem(root, "under");
    ASSERT_TRUE(snow && under);
    double now = 851'256'000;
    // With the clock fixed, flakes move only when the test advances the time, so the hover can
    // settle first.
    snow->setClock([&] { return now; });
    HoverMoves moves;
    under->installEventFilter(&moves);
    QTest::mouseMove(&harness.window(), QPoint(150, 100));
    // The move that brings the pointer in sends hover events of its own; they must be over before
    // the count is taken.
    ASSERT_TRUE(test::waitUntil([&] { return under->property("containsMouse").toBool(); }));
    const QImage first = harness.grab();
    const int before = moves.count;

    // Each tenth of a second moves flakes by a pixel or more: a frame each.
    for (int step = 1; step <= 5; ++step) {
        const int frames = snow->frames();
        // At 14 points a second or more, a tenth moves a flake at least 1.4 points. Waiting for
        // the frame each time keeps the five steps from merging into one.
        now += 0.1;
        ASSERT_TRUE(test::waitUntil([&] { return snow->frames() > frames; })) << "step " << step;
    }
    EXPECT_EQ(moves.count, before) << "a frame that only moved flakes re-sent the hover";
    // The pointer still counts as inside, so the steady number of moves is not due to the hover
    // having been lost.
    EXPECT_TRUE(under->property("containsMouse").toBool());
    // Guards against an empty success: had the flakes stood still, the hover count would have
    // stayed the same for the wrong reason.
    EXPECT_NE(harness.grab(), first) << "the flakes moved on the screen";
}
