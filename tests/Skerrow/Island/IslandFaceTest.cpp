#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandPaths.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace skerrow;
using test::findItem;

namespace {

const QByteArray bodyQml = R"(
import QtQuick
import Skerrow.Island
Item {
    property var face: null
    IslandBody { objectName: "body"; anchors.fill: parent; face: parent.face }
}
)";

/// A face on the harness's theme and preferences, drawn by the island's body over a magenta window, so every
/// pixel the island leaves clear shows magenta.
class IslandFaceTest : public testing::Test {
protected:
    IslandFaceTest() { harness.window().setColor(Qt::magenta); }

    QQuickItem* show(int width = 800, int height = 340)
    {
        QQuickItem* root = harness.show(bodyQml, width, height);
        if (root) root->setProperty("face", QVariant::fromValue<QObject*>(&face));
        return root;
    }

    /// Waits until the animated frame has the face's size.
    bool settled(QQuickItem* root)
    {
        QQuickItem* frame = findItem(root, "islandFrame");
        return frame && test::waitUntil([&] { return QSizeF(frame->width(), frame->height()) == face.size(); });
    }

    IslandFrame::Input closed()
    {
        IslandFrame::Input in;
        in.shell = {200, 28};
        in.open = {780, 300};
        return in;
    }

    test::DesignHarness harness;
    IslandFace face{harness.preferences(), &harness.theme()};
};

bool isMagenta(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) > 200; }
bool isBlack(QRgb pixel) { return qRed(pixel) < 20 && qGreen(pixel) < 20 && qBlue(pixel) < 20; }

}  // namespace

TEST_F(IslandFaceTest, theBarStyleDecidesWhatAClosedIdleIslandShows)
{
    struct Row {
        const char* style;
        bool bar, handle;
        Rect shape;
    };
    const Row rows[] = {
        {"handle", false, true, {320, 0, 140, 18}},
        {"alwaysVisible", true, false, {284, 0, 212, 31}},
        {"activityOnly", false, false, {284, 0, 212, 1}},
        {"sideways", false, true, {320, 0, 140, 18}},
    };
    face.setFrame(closed());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        harness.preferences().set("noNotchBarStyle", std::string(row.style));
        ASSERT_TRUE(test::waitUntil([&] { return face.barVisible() == row.bar; }));
        EXPECT_EQ(face.handleVisible(), row.handle);
        EXPECT_EQ(face.windowShape({284, 0, 212, 31}).rect, row.shape);
    }
    harness.preferences().set("miniNotchSize", std::string("large"));
    harness.preferences().set("noNotchBarStyle", std::string("handle"));
    ASSERT_TRUE(test::waitUntil([&] { return face.handleSize() == QSizeF(190, 24); }));
    EXPECT_EQ(face.handleRadius(), 12);
}

TEST_F(IslandFaceTest, theClosedBarIsSquareAtTheTopAndRoundBelow)
{
    harness.preferences().set("noNotchBarStyle", std::string("alwaysVisible"));
    face.setFrame(closed());
    QQuickItem* root = show();
    ASSERT_TRUE(root && settled(root));
    const QImage image = harness.grab();
    // The 200 × 28 bar at the top centre of an 800-wide room: x 300 to 500.
    EXPECT_TRUE(isBlack(image.pixel(400, 14)));
    EXPECT_TRUE(isBlack(image.pixel(300, 0))) << "square top-left corner";
    EXPECT_TRUE(isBlack(image.pixel(499, 0))) << "square top-right corner";
    EXPECT_TRUE(isMagenta(image.pixel(301, 27))) << "round bottom-left corner";
    EXPECT_TRUE(isMagenta(image.pixel(498, 27))) << "round bottom-right corner";
    EXPECT_TRUE(isMagenta(image.pixel(400, 29))) << "nothing below the bar";
}

TEST_F(IslandFaceTest, theHandleAloneShowsForAnIdleIslandOfTheHandleStyle)
{
    face.setFrame(closed());
    QQuickItem* root = show();
    ASSERT_TRUE(root && settled(root));
    const QImage image = harness.grab();
    EXPECT_TRUE(isBlack(image.pixel(400, 8))) << "the handle under the top edge";
    EXPECT_TRUE(isMagenta(image.pixel(320, 8))) << "no bar beside the 140-wide handle";
    EXPECT_TRUE(isMagenta(image.pixel(400, 22))) << "no bar below the 18-high handle";
}

TEST_F(IslandFaceTest, theOpenIslandHasItsSizeSquareTopAndRadius38)
{
    IslandFrame::Input in = closed();
    in.expanded = true;
    face.setFrame(in);
    face.setPanelOpen(true);
    QQuickItem* root = show();
    ASSERT_TRUE(root && settled(root));
    EXPECT_EQ(face.radius(), 38);
    const QImage image = harness.grab();
    // 780 × 300 from x 10.
    EXPECT_FALSE(isMagenta(image.pixel(11, 1))) << "no bite out of the top-left corner";
    EXPECT_FALSE(isMagenta(image.pixel(788, 1))) << "no bite out of the top-right corner";
    EXPECT_TRUE(isMagenta(image.pixel(12, 297))) << "round bottom corner of radius 38";
    EXPECT_FALSE(isMagenta(image.pixel(12, 250)));
    EXPECT_TRUE(isMagenta(image.pixel(400, 302)));
}

TEST_F(IslandFaceTest, theOutlineTakesTheColourOfWhatMattersMost)
{
    harness.preferences().set("noNotchBarStyle", std::string("alwaysVisible"));
    struct Row {
        const char* what;
        bool drop, pending, expanded;
        QColor colour;
        qreal width;
    };
    const QColor accent = harness.theme().palette()->accent();
    const QColor warning = harness.theme().palette()->warning();
    QColor faintText = harness.theme().palette()->text();
    faintText.setAlphaF(0.08);
    const Row rows[] = {
        {"a file drag", true, true, false, accent, 1.5},
        {"a waiting approval", false, true, false, warning, 1},
        {"the open island", false, false, true, faintText, 1},
    };
    face.setFrame(closed());
    QQuickItem* root = show();
    ASSERT_TRUE(root);
    QQuickItem* outline = findItem(root, "outline");
    ASSERT_TRUE(outline);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        IslandFrame::Input in = closed();
        in.dropTargeted = row.drop;
        in.pendingPermissions = row.pending;
        in.expanded = row.expanded;
        face.setFrame(in);
        ASSERT_TRUE(test::waitUntil([&] {
            const QColor drawn = outline->property("strokeColor").value<QColor>();
            return std::abs(drawn.redF() - row.colour.redF()) < 0.01 && std::abs(drawn.greenF() - row.colour.greenF()) < 0.01 &&
                   std::abs(drawn.alphaF() - row.colour.alphaF()) < 0.01;
        })) << outline->property("strokeColor").value<QColor>().name(QColor::HexArgb).toStdString();
        EXPECT_EQ(outline->property("strokeWidth").toReal(), row.width);
    }
    // The warning shows on screen, along the side of the bar.
    IslandFrame::Input waiting = closed();
    waiting.pendingPermissions = true;
    face.setFrame(waiting);
    ASSERT_TRUE(settled(root));
    const auto warm = [](QRgb pixel) { return qRed(pixel) > 100 && qGreen(pixel) > 80 && qBlue(pixel) < 60; };
    ASSERT_TRUE(test::waitUntil([&] {
        const QImage image = harness.grab();
        return warm(image.pixel(300, 8)) || warm(image.pixel(301, 8));
    })) << "the left stroke in the warning colour";
    EXPECT_TRUE(isBlack(harness.grab().pixel(400, 8))) << "inside, the fill";
}

TEST_F(IslandFaceTest, editingHomeDimsTheOpenIsland)
{
    IslandFrame::Input in = closed();
    in.expanded = true;
    face.setFrame(in);
    face.setEditing(true);
    QQuickItem* root = show();
    ASSERT_TRUE(root);
    QQuickItem* dim = findItem(root, "editDim");
    ASSERT_TRUE(dim && test::waitUntil([&] { return dim->opacity() == 0.85; }));
    face.setEditing(false);
    EXPECT_TRUE(test::waitUntil([&] { return dim->opacity() == 0; })) << "fades out";
}

TEST_F(IslandFaceTest, theWindowShapeFollowsTheRoundedOutline)
{
    const QRegion region = IslandPaths::region({{0, 0, 212, 31}, 0, 24});
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 212, 31));
    EXPECT_TRUE(region.contains(QPoint(0, 0))) << "square top corners";
    EXPECT_TRUE(region.contains(QPoint(211, 0)));
    EXPECT_FALSE(region.contains(QPoint(1, 30))) << "round bottom corners";
    EXPECT_FALSE(region.contains(QPoint(210, 30)));
    EXPECT_TRUE(region.contains(QPoint(106, 30)));
}
