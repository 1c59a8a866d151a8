/*
 * Drives an IslandFace through its setters and checks both the values it works out and the items
 * and pixels its QML body draws from them. The shared path is a frame and a layout given to the
 * face, the body shown with that face, a wait for the scene to come to rest, then reads of item
 * properties or of a grab of the window. The waits matter because sizes, colours and fades are
 * animated, so a check made too early would read a state in between. Where the course of an
 * animation is itself under test, a test clock moves it by hand.
 */
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Features/Screenshots/ScreenshotThumbnail.h"
#include "Skerrow/Island/AppIcons.h"
#include "Skerrow/Island/IslandPaths.h"
#include "SkerrowKit/Island/LaunchArguments.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/PreferenceFollow.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTest>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace skerrow;
using test::findItem;

namespace {

// The root starts with no face, and show() sets the property once the scene exists. The object
// name lets tests find the body among the items.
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
    IslandFaceTest()
    {
        harness.window().setColor(Qt::magenta);
        // The engine takes ownership of the provider, so nothing here deletes it.
        harness.engine().addImageProvider(QString::fromLatin1(AppIcons::providerName), new AppIconProvider);
    }

    // Builds the scene first and then hands it the face, so the body's bindings run again with a
    // real object. Returns null when the harness gives no root, which callers assert on. The face
    // stays owned by the fixture, and may be set up before or after this call.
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
        // Both sides are read again at each poll, so the wait follows the face even if its size
        // changes meanwhile. The comparison suits a width and height that have reached their end
        // value, not ones merely near it. A missing frame gives false at once.
        return frame && test::waitUntil([&] { return QSizeF(frame->width(), frame->height()) == face.size(); });
    }

    // The base frame of the tests: 200 × 28 closed and 780 × 300 open, with the other fields at
    // their defaults. In an 800-wide window the centred island spans x 300 to 500 closed and 10 to
    // 790 open, and the pixel checks below rest on these numbers.
    IslandFrame::Input closed()
    {
        IslandFrame::Input in;
        in.shell = {200, 28};
        in.open = {780, 300};
        return in;
    }

    /// Closed with wings of 72 points and the layout's card, shown.
    void showLayout(const ActivityLayout& layout, double wing = 72)
    {
        // Starts from a fresh closed frame each time, so flags such as expanded from an earlier
        // frame do not carry over.
        IslandFrame::Input in = closed();
        in.activityVisible = true;
        in.wing = wing;
        // The frame and the face must get the same layout: the frame's card shape comes from it,
        // and this is what gives the island its height when a card is shown.
        in.layoutCard = layout.cardShape();
        face.setFrame(in);
        face.setLayout(layout);
    }

    /// Mid-July 2027: no season look by the calendar.
    Date now{1'815'652'800};
    // Its own data folders: a test that writes a desktop entry must not show it to one running beside it.
    test::TempHome home;
    // Members are built in this order and destroyed in reverse. The face takes the harness's
    // preferences and theme, so the harness must come before it and outlive it.
    test::DesignHarness harness;
    // The clock reads the fixture's date at every call, so a change to `now` in a test reaches the
    // face without building it again.
    IslandFace face{harness.preferences(), &harness.theme(), [this] { return now; }};
    // Lets tests write a preference and simply wait for the face to change. Its callback uses the
    // face, so it is declared after it and goes away first.
    test::PreferenceFollow followFace{harness.preferences(), IslandFace::preferenceKeys,
                                      [this] { face.readPreferences(); }};
};

// The id comes from the kind alone, so two items of one kind share an id and count as the same
// item, while items of different kinds count as different ones. Tests about replacing or keeping
// an item depend on that, or set the id themselves.
ActivityItem activity(ActivityKind kind, std::string title, std::optional<std::string> detail = std::nullopt,
                      std::optional<std::string> symbol = std::nullopt, ActivityTone tone = ActivityTone::neutral)
{
    return {"id-" + std::to_string(static_cast<int>(kind)),
            kind,
            std::move(title),
            std::move(detail),
            std::move(symbol),
            tone};
}

// The third place of a layout is the one that wings().right reads, and an item there that carries
// a notification card also fills the face's card. The other places stay empty.
ActivityLayout rightOnly(ActivityItem item)
{
    return ActivityLayout(std::nullopt, std::nullopt, std::move(item), std::nullopt);
}

/// The direction, in degrees clockwise from the top, of the light a grab holds within `radius` of `centre`, each
/// pixel weighing its brightness over the background's, which shows at the centre.
double lightDirection(const QImage& grab, QPointF centre, double radius)
{
    // Taken at the centre, so the shape measured must leave its middle unlit. The circle must also
    // lie inside the grab, as the loops do not clip it.
    const int background = qGray(grab.pixel(centre.toPoint()));
    QPointF sum;
    for (int y = qFloor(centre.y() - radius); y <= qCeil(centre.y() + radius); ++y) {
        for (int x = qFloor(centre.x() - radius); x <= qCeil(centre.x() + radius); ++x) {
            // The half steps measure from the middle of each pixel; without them the sum would
            // lean towards the top left.
            const QPointF d = QPointF(x + 0.5, y + 0.5) - centre;
            // Pixels darker than the background count as zero. A negative weight would pull the
            // sum towards the opposite side.
            if (QPointF::dotProduct(d, d) <= radius * radius) sum += d * qMax(qGray(grab.pixel(x, y)) - background, 0);
        }
    }
    // Rows grow downwards, so the y is negated to make the top 0 degrees. Light to the right, a
    // sum of (1, 0), gives 90, and light at the bottom, (0, 1), gives 180. Results lie between
    // -180 and 180, so a turn of 330 reads as -30.
    return qRadiansToDegrees(std::atan2(sum.x(), -sum.y()));
}

/// The pixels of a grab within `radius` of `centre` drawn in `colour` at full strength.
int solidPixels(const QImage& grab, QPointF centre, double radius, QColor colour)
{
    // Scans the whole square round the centre, corners included, so the count is for comparing one
    // grab with another of the same spot rather than an area.
    int count = 0;
    for (int y = qFloor(centre.y() - radius); y <= qCeil(centre.y() + radius); ++y) {
        for (int x = qFloor(centre.x() - radius); x <= qCeil(centre.x() + radius); ++x) {
            const QColor c = grab.pixelColor(x, y);
            const int off = qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                            qAbs(c.blue() - colour.blue());
            // The three channel differences are added up: 7 off in each makes 21 and counts, 8 off
            // in each makes 24 and does not. Blended edge pixels and a faint glow therefore stay
            // out.
            count += off < 24;
        }
    }
    return count;
}

/// Sends a press, moves and a release at fractional points, as a pointer does.
void drag(QQuickWindow& window, QPointF from, const std::vector<QPointF>& through)
{
    // The event carries both the window's and the screen's position as fractions, which the swipe
    // test needs to tell 12 points from 12.5. sendEvent runs the handlers before it returns, so
    // the events arrive in the order sent. `buttons` is the state after the event, hence none for
    // the release.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (const QPointF& at : through) send(QEvent::MouseMove, at, Qt::LeftButton);
    // The release happens where the last move ended. With no moves it lands on the press point,
    // which makes the gesture a tap.
    send(QEvent::MouseButtonRelease, through.empty() ? from : through.back(), Qt::NoButton);
    // Handles what the gesture left in the event queue before the caller looks at its counters.
    QCoreApplication::processEvents();
}

// The limits leave room for small rounding. A pixel half covered by black at an edge is about
// (128, 0, 128) and passes neither this test nor isBlack, so checks are placed away from blended
// edges.
bool isMagenta(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) > 200; }
bool isBlack(QRgb pixel) { return qRed(pixel) < 20 && qGreen(pixel) < 20 && qBlue(pixel) < 20; }

}  // namespace

// Checks the face's own answers without a scene. The window is 212 wide from x 284, so its middle
// is 390, and each shape is centred there: the 140-wide handle runs from 320 to 460 and the
// 200-wide bar from 290 to 490. With activityOnly a strip one point high across the whole window
// remains. The last row is a value that is no known style, which gives the same result as the
// handle.
TEST_F(IslandFaceTest, theBarStyleDecidesWhatAClosedIdleIslandShows)
{
    struct Row {
        const char* style;
        bool bar, handle;
        Rect shape;
    };
    const Row rows[] = {
        {"handle", false, true, {320, 0, 140, 18}},
        {"alwaysVisible", true, false, {290, 0, 200, 28}},
        {"activityOnly", false, false, {284, 0, 212, 1}},
        {"sideways", false, true, {320, 0, 140, 18}},
    };
    // One frame serves all rows, so the style is the single thing that changes between them.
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
    // Half the height of 24, which makes the handle's ends full half circles.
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
    // The bar's first column is 300 and its last is 499. The top corners are probed at the very
    // edge and the bottom ones a pixel further in, where a square corner would still be black.
    EXPECT_TRUE(isBlack(image.pixel(300, 0))) << "square top-left corner";
    EXPECT_TRUE(isBlack(image.pixel(499, 0))) << "square top-right corner";
    EXPECT_TRUE(isMagenta(image.pixel(301, 27))) << "round bottom-left corner";
    EXPECT_TRUE(isMagenta(image.pixel(498, 27))) << "round bottom-right corner";
    EXPECT_TRUE(isMagenta(image.pixel(400, 29))) << "nothing below the bar";
}

// Sets no style, so it also relies on the handle being what the face shows by default. The handle
// runs from x 330 to 470, so x 320 lies outside it but still within the 200 points of the closed
// shell, and y 22 lies below the handle but within the shell's 28.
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
    // The corner's circle has its centre at (48, 262). This point is 36 across and 35 down from
    // it, about 50 away and so well outside the radius of 38. The next check, at y 250, is above
    // the start of the curve, where the side is straight.
    EXPECT_TRUE(isMagenta(image.pixel(12, 297))) << "round bottom corner of radius 38";
    EXPECT_FALSE(isMagenta(image.pixel(12, 250)));
    EXPECT_TRUE(isMagenta(image.pixel(400, 302)));
}

// The first row sets both a drag and a waiting approval and expects the accent, which shows that
// the drag wins over the approval. The other rows set one state each.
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
    // The open island's outline is the text colour at 8 percent, so the check below has to compare
    // alpha and not the colour alone.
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
        // The colour is polled with a small margin because it may still be on its way from the row
        // before. The width is read once the colour has arrived.
        ASSERT_TRUE(test::waitUntil([&] {
            const QColor drawn = outline->property("strokeColor").value<QColor>();
            return std::abs(drawn.redF() - row.colour.redF()) < 0.01 &&
                   std::abs(drawn.greenF() - row.colour.greenF()) < 0.01 &&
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
        // A stroke one point wide along the edge at x 300 can fall in the column on either side of
        // it, so either one in the warning colour is enough.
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
    // 0.85 and 0 are the values at rest, so waiting for exactly these means the fade has run to
    // its end in each direction.
    ASSERT_TRUE(dim && test::waitUntil([&] { return dim->opacity() == 0.85; }));
    face.setEditing(false);
    EXPECT_TRUE(test::waitUntil([&] { return dim->opacity() == 0; })) << "fades out";
}

TEST_F(IslandFaceTest, theOpenIslandShowsThePictureCoveringItDimmedAndTheClosedOneStaysBlack)
{
    harness.preferences().set("noNotchBarStyle", std::string("alwaysVisible"));
    // 4 : 1 in a 780 × 300 island: scaled by 0.75 to its height, 280 pixels of each side are cut away. The red
    // edges lie there; the green band just inside the left cut shows at the island's left edge.
    QImage picture(1600, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // In island points, a picture column x lands at 0.75 x - 210. The left red ends at -7.5 and
    // the right red starts at 787.5, both outside 0 to 780, while the green covers 7.5 to 90. With
    // the island at window x 10 the green shows from about 18 to 100, so x 50 below is well inside
    // it.
    painter.fillRect(0, 0, 270, 400, Qt::red);
    painter.fillRect(290, 0, 110, 400, Qt::green);
    painter.fillRect(1330, 0, 270, 400, Qt::red);
    painter.end();
    IslandFrame::Input open = closed();
    open.expanded = true;
    face.setFrame(open);
    face.setPanelOpen(true);
    face.setBackground(IslandBackground::image, picture, 0.5);
    QQuickItem* root = show();
    ASSERT_TRUE(root && settled(root));
    EXPECT_TRUE(face.pictureShown());
    // Allows 4 per channel for rounding in scaling and blending. White under a dim of 0.5 leaves
    // 255 × 0.5, about 128, and under 0.8357 it leaves 255 × 0.1643, about 42.
    const auto grey = [](QRgb pixel, int level) {
        return std::abs(qRed(pixel) - level) <= 4 && std::abs(qGreen(pixel) - level) <= 4 &&
               std::abs(qBlue(pixel) - level) <= 4;
    };
    // The island spans x 10 to 790.
    ASSERT_TRUE(test::waitUntil([&] { return grey(harness.grab().pixel(400, 150), 128); }))
        << "white under half the island colour: " << std::hex << harness.grab().pixel(400, 150);
    QImage image = harness.grab();
    EXPECT_TRUE(qGreen(image.pixel(50, 150)) > 110 && qRed(image.pixel(50, 150)) < 20) << "the band inside the cut";
    for (int x = 10; x < 790; ++x) {
        const QRgb pixel = image.pixel(x, 150);
        // Dimmed red is about (128, 0, 0) and matches, while dimmed white and green both keep a
        // green of about 128 and do not. The scan stops at the first hit, so a wrong crop reports
        // once and not for each column.
        if (qRed(pixel) > 60 && qGreen(pixel) < 40) {
            ADD_FAILURE() << "a cut-away edge shows at x " << x;
            break;
        }
    }
    EXPECT_TRUE(isMagenta(image.pixel(12, 297))) << "the picture keeps to the round bottom corner";
    EXPECT_TRUE(grey(image.pixel(60, 3), 128) || qGreen(image.pixel(60, 3)) > 110) << "and reaches the square top";

    // A brighter picture's dim, as the service works it out.
    face.setBackground(IslandBackground::image, picture, 0.8357);
    EXPECT_TRUE(test::waitUntil([&] { return grey(harness.grab().pixel(400, 150), 42); }))
        << std::hex << harness.grab().pixel(400, 150);

    // Another style with the picture still held, and the closed island: the island colour alone.
    face.setBackground(IslandBackground::black, picture, 0.8357);
    EXPECT_FALSE(face.pictureShown());
    EXPECT_TRUE(test::waitUntil([&] { return isBlack(harness.grab().pixel(400, 150)); }));
    // The picture style comes back before the island closes, so that being closed is the one
    // reason left for the picture not to show.
    face.setBackground(IslandBackground::image, picture, 0.5);
    face.setFrame(closed());
    face.setPanelOpen(false);
    ASSERT_TRUE(settled(root));
    EXPECT_FALSE(face.pictureShown());
    EXPECT_TRUE(test::waitUntil([&] { return isBlack(harness.grab().pixel(400, 14)); })) << "the closed bar";
}

TEST_F(IslandFaceTest, theWindowShapeFollowsTheRoundedOutline)
{
    // The two numbers after the rectangle are the top and the bottom radius. With a bottom radius
    // of 24 the left corner's centre is (24, 7), and the point (1, 30) is about 33 away from it,
    // so it is cut off.
    const QRegion region = IslandPaths::region({{0, 0, 212, 31}, 0, 24});
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 212, 31));
    EXPECT_TRUE(region.contains(QPoint(0, 0))) << "square top corners";
    EXPECT_TRUE(region.contains(QPoint(211, 0)));
    EXPECT_FALSE(region.contains(QPoint(1, 30))) << "round bottom corners";
    EXPECT_FALSE(region.contains(QPoint(210, 30)));
    EXPECT_TRUE(region.contains(QPoint(106, 30)));

    // Docked and closed, the side tab is square against its edge and round towards the screen.
    face.setFrame(closed());
    for (const DockEdge edge : {DockEdge::left, DockEdge::right}) {
        face.setDockEdge(edge);
        const QRegion tab = face.windowRegion(QRect(0, 0, 28, 96));
        // Columns run from 0 to 27. Docked left, the edge side is column 0 and the screen side 27;
        // docked right, they swap. One set of checks thus covers both edges.
        const int against = edge == DockEdge::left ? 0 : 27;
        const int away = 27 - against;
        EXPECT_EQ(tab.boundingRect(), QRect(0, 0, 28, 96));
        EXPECT_TRUE(tab.contains(QPoint(against, 0)) && tab.contains(QPoint(against, 95)));
        EXPECT_FALSE(tab.contains(QPoint(away, 0)) || tab.contains(QPoint(away, 95)));
        EXPECT_TRUE(tab.contains(QPoint(away, 48)));
    }
    // Opened from the tab, the window keeps the open island's round bottom corners.
    face.setPanelOpen(true);
    const QRegion open = face.windowRegion(QRect(0, 0, 780, 300));
    EXPECT_TRUE(open.contains(QPoint(0, 0)));
    EXPECT_FALSE(open.contains(QPoint(1, 298)));
}

// The wings come from the frame and the layout alone, so no scene is shown. For the volume the
// tooltip puts the detail after the title, for the code the detail comes first, and the weather
// and the timer use a fixed name as tooltip with an empty label. A kind without a form of its own
// here still counts as present, with the form "nothing".
TEST_F(IslandFaceTest, eachActivityKindTakesItsFormWithItsTexts)
{
    using K = ActivityKind;
    struct Row {
        ActivityItem item;
        const char* form;
        const char* tooltip;
        const char* label;
    };
    const Row rows[] = {
        {activity(K::otp, "123456", "Banco"), "code", "Banco", "Banco. 123456"},
        {activity(K::hud, "40%", "Volume"), "volume", "40% Volume", "40% Volume"},
        {activity(K::privacy, "Câmera e microfone", "em uso por Zoom", "mic.fill,video.fill"), "privacy",
         "Câmera e microfone. em uso por Zoom", "Câmera e microfone. em uso por Zoom"},
        {activity(K::weather, "21°", std::nullopt, "cloud.sun.fill"), "weather", "Clima", ""},
        {activity(K::timerRunning, "04:59"), "timer", "Timer", ""},
        {activity(K::presence, "x"), "nothing", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        showLayout(rightOnly(row.item));
        const WingItem right = face.wings().right;
        EXPECT_TRUE(right.present);
        EXPECT_EQ(right.form, row.form);
        EXPECT_EQ(right.tooltip, QString::fromUtf8(row.tooltip));
        EXPECT_EQ(right.label, QString::fromUtf8(row.label));
    }
}

TEST_F(IslandFaceTest, theRightWingShrinksForTheCupAndBesideAFaceItem)
{
    // A timer and a face item: wings of 72 + 24 points, a side room of 74.
    ActivityLayout layout = rightOnly(activity(ActivityKind::timerRunning, "04:59"));
    // The stay-awake cup and a face item are both in force at once, and the single reading of the
    // wings below shows how they share the room.
    layout.face = activity(ActivityKind::presence, "");
    face.setStayAwake(true);
    showLayout(layout);
    const ClosedWings wings = face.wings();
    EXPECT_EQ(wings.sideRoom, 74);
    EXPECT_EQ(wings.right.room, 24) << "(74 - 26) / 2";
    EXPECT_EQ(wings.face.room, 74);
    EXPECT_TRUE(wings.cup);
    EXPECT_FALSE(wings.left.present) << "no track plays";
}

TEST_F(IslandFaceTest, aRefusedHoldShowsTheCupAsAWarningWithTheReason)
{
    showLayout(ActivityLayout{});
    face.setStayAwake(true);
    EXPECT_FALSE(face.wings().cupRefused);
    EXPECT_EQ(face.wings().cupLabel, "Computador acordado");
    // The hold is off but comes with a reason, which means it was asked for and not given, so the
    // cup stays as a warning. The later call with false and no reason clears that state and takes
    // the cup away.
    face.setStayAwake(false, IdleLockRefusal::denied);
    const ClosedWings wings = face.wings();
    EXPECT_TRUE(wings.cup);
    EXPECT_TRUE(wings.cupRefused);
    EXPECT_EQ(wings.cupLabel, "Ficar acordado: Recusado · o logind recusou o bloqueio, o computador pode dormir");
    face.setStayAwake(false);
    EXPECT_FALSE(face.wings().cup) << "nothing asked, nothing shown";
}

// One scene serves the whole test, each layout replacing the one before. Items are looked up after
// their layout is shown, since the view of an activity is made when it first appears.
TEST_F(IslandFaceTest, wingsDrawTheirFormsInTheirRoom)
{
    QQuickItem* root = show(800, 120);
    ASSERT_TRUE(root);

    // Two waiting approvals: the dot and their number.
    face.setPendingCount(2);
    showLayout(rightOnly(activity(ActivityKind::permission, "")));
    QQuickItem* dot = findItem(root, "attentionDot");
    ASSERT_TRUE(dot && test::waitUntil([&] { return dot->isVisible(); }));

    // The microphone's dot comes before the camera's, 8 points apart.
    showLayout(rightOnly(activity(ActivityKind::privacy, "Câmera e microfone", std::nullopt, "video.fill,mic.fill")));
    QQuickItem* mic = findItem(root, "micDot");
    QQuickItem* camera = findItem(root, "cameraDot");
    // Both dots sit at x 0 until the row is laid out, so a camera dot past 0 is the sign that the
    // gap can be measured.
    ASSERT_TRUE(mic && camera && test::waitUntil([&] { return mic->isVisible() && camera->x() > 0; }));
    EXPECT_EQ(camera->x() - (mic->x() + mic->width()), 8);

    // An approval in the narrowest wing keeps its glyph; the badge does not fit.
    showLayout(rightOnly(activity(ActivityKind::agents, "1", std::nullopt, std::nullopt, ActivityTone::warning)));
    const WingItem agents = face.wings().right;
    EXPECT_EQ(agents.mood, "approval");
    EXPECT_FALSE(agents.showBadge);
    EXPECT_TRUE(agents.showCount);
    // The same item again with the wide flag alone changed, so the badge appears because of the
    // room and not because of the content.
    ActivityItem wide = activity(ActivityKind::agents, "1", std::nullopt, std::nullopt, ActivityTone::warning);
    wide.wide = true;
    showLayout(rightOnly(wide));
    EXPECT_TRUE(face.wings().right.showBadge) << "a wide wing has room for it";
    QQuickItem* badge = findItem(root, "agentsBadge");
    ASSERT_TRUE(badge && test::waitUntil([&] { return badge->isVisible(); }));

    // A new speaker replaces the old one in place: the old glyph leaves while the new one comes in.
    ActivityItem volume = activity(ActivityKind::hud, "40%", "Volume", "speaker.wave.1.fill");
    volume.progress = 0.4;
    showLayout(rightOnly(volume));
    QQuickItem* speaker = findItem(findItem(root, "rightWing"), "volumeSymbol");
    QQuickItem* replaced = findItem(findItem(root, "rightWing"), "volumeReplacedSymbol");
    ASSERT_TRUE(speaker && replaced && test::waitUntil([&] { return speaker->isVisible(); }));
    EXPECT_FALSE(replaced->isVisible());
    volume.symbol = "speaker.slash.fill";
    volume.title = "Silenciado";
    volume.progress = 0;
    showLayout(rightOnly(volume));
    // Read without a wait: the old glyph must be on show as soon as the layout changes. The wait
    // after it lets the swap finish, and the new glyph must then be at full opacity and size.
    EXPECT_TRUE(replaced->isVisible());
    EXPECT_EQ(replaced->property("name").toString(), "speaker.wave.1.fill");
    EXPECT_EQ(speaker->property("name").toString(), "speaker.slash.fill");
    ASSERT_TRUE(test::waitUntil([&] { return !replaced->isVisible(); }));
    EXPECT_EQ(speaker->opacity(), 1);
    EXPECT_EQ(speaker->scale(), 1);

    // A long title stays in its side, however long and odd.
    const std::string odd = "\u200F\u202E" + std::string(10000, 'W') + "\u200B";
    showLayout(rightOnly(activity(ActivityKind::meeting, odd, odd)));
    QQuickItem* side = findItem(root, "rightSide");
    ASSERT_TRUE(side && test::waitUntil([&] { return side->width() > 0; }));
    const double room = face.wings().sideRoom;
    EXPECT_LE(side->width(), room);
    QQuickItem* wing = findItem(root, "rightWing");
    EXPECT_LE(wing->width(), room);
}

TEST_F(IslandFaceTest, theWingsPulseAndSpinnerStepOnlyWhileShownAndMotionIsNotReduced)
{
    QQuickItem* root = show(800, 120);
    ASSERT_TRUE(root);
    face.setPendingCount(1);
    struct Case {
        const char* name;
        ActivityItem item;
        const char* shown;
        const char* timer;
    };
    const Case cases[] = {
        {"pulse", activity(ActivityKind::permission, ""), "attentionDot", "pulseTimer"},
        {"spinner", LaunchArguments::moodActivity(AgentMood::thinking), "spinner", "spinnerTimer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.options().setReduceMotion(false);
        showLayout(rightOnly(c.item));
        // The search starts inside rightWing because the leaving wing can hold a copy with the
        // same object names, and a search from the root could return that one.
        QQuickItem* shown = findItem(findItem(root, "rightWing"), c.shown);
        ASSERT_TRUE(shown && test::waitUntil([&] { return shown->isVisible(); }));
        // A timer is an object and not a visual item, so it is looked for among the item's child
        // objects.
        auto* timer = shown->findChild<QObject*>(c.timer);
        ASSERT_TRUE(timer);
        EXPECT_TRUE(timer->property("running").toBool());

        harness.options().setReduceMotion(true);
        // Read straight after the option changes, with no wait: the timer has to stop and start
        // again at once.
        EXPECT_FALSE(timer->property("running").toBool()) << "reduced motion holds it still";
        harness.options().setReduceMotion(false);
        EXPECT_TRUE(timer->property("running").toBool());

        // Another item takes the wing: once the old one has faded out, nothing of it steps.
        showLayout(rightOnly(activity(ActivityKind::timerRunning, "04:59")));
        QQuickItem* leaving = findItem(root, "rightWingLeaving");
        ASSERT_TRUE(leaving);
        // Waits for the new item to hide the old view and for the leaving copy to finish fading,
        // as the copy may step for as long as it can be seen.
        ASSERT_TRUE(test::waitUntil([&] { return !shown->isVisible() && !leaving->isVisible(); }));
        EXPECT_FALSE(timer->property("running").toBool());
        for (QObject* copy : leaving->findChildren<QObject*>(c.timer)) {
            EXPECT_FALSE(copy->property("running").toBool()) << "the faded copy does not step either";
        }
    }
}

TEST_F(IslandFaceTest, theSpinnerAndThePulseShowThePictureOfTheirStep)
{
    QQuickItem* root = show(800, 120);
    ASSERT_TRUE(root);
    face.setPendingCount(1);
    // Held still, so that the case sets each step itself; the wing's slide and fade run to their end on the clock.
    harness.options().setReduceMotion(true);
    test::AnimationClock clock;
    // Shows one item and plays five seconds on the test clock, enough for the slide and fade to
    // end, so that a grab holds neither a moving wing nor the remains of the last one. Gives null
    // when the item is missing or hidden, which callers assert on.
    const auto shownAlone = [&](const ActivityItem& item, const char* name) -> QQuickItem* {
        showLayout(rightOnly(item));
        clock.advance(5000);
        QQuickItem* shown = findItem(findItem(root, "rightWing"), name);
        return shown && shown->isVisible() ? shown : nullptr;
    };

    // The light turns clockwise a twelfth of a turn a step, and a whole turn brings it back.
    QQuickItem* spinner = shownAlone(LaunchArguments::moodActivity(AgentMood::thinking), "spinner");
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->property("frameCount").toInt(), 12);
    const auto direction = [&](int step) {
        // Setting the step by hand works because reduced motion keeps the item's own timer
        // stopped; otherwise the timer could change it before the grab.
        spinner->setProperty("step", step);
        // The spinner's middle is its point (5, 5), turned into window coordinates because the
        // grab covers the window. A radius of 5.5 takes in the outermost pixels.
        return lightDirection(harness.grab(), spinner->mapToScene(QPointF(5, 5)), 5.5);
    };
    // Later steps are compared with this reading, so the test does not depend on where the light
    // stands at step 0.
    const double start = direction(0);
    for (const int step : {1, 3, 6, 11}) {
        SCOPED_TRACE(step);
        // The remainder folds the difference into -180 to 180. With a start of 10, step 11 stands
        // at 340, which lightDirection gives as -20; -20 - 10 - 330 is -360, and that folds to 0.
        // The margin of 4 degrees covers the coarse pixels.
        EXPECT_NEAR(std::remainder(direction(step) - start - 30 * step, 360), 0, 4);
    }

    // The dot swells from rest to its fullest half way through its steps and back, the glow round it faint.
    QQuickItem* dot = shownAlone(activity(ActivityKind::permission, ""), "attentionDot");
    ASSERT_TRUE(dot);
    const int steps = dot->property("frameCount").toInt();
    // Swelling and shrinking take the same number of steps, hence the factor of two, and a very
    // short pulse still gets one step each way. A duration of 1000 would give 1000 / 83, rounded
    // to 12, and so 24 steps.
    EXPECT_EQ(steps, 2 * qMax(qRound(harness.theme().motion()->pulse()->duration() / 83.0), 1));
    const QColor warning = harness.theme().palette()->warning();
    const auto solid = [&](int step) {
        dot->setProperty("step", step);
        // Counts pixels at full warning colour alone, so the faint glow does not hide the growth
        // of the dot itself.
        return solidPixels(harness.grab(), dot->mapToScene(QPointF(9, 9)), 9, warning);
    };
    const int rest = solid(0);
    const int fullest = solid(steps / 2);
    // With 24 steps this compares steps 6 and 18, equally far from the fullest at 12. The two
    // checks after it need the quarter step to differ from rest, which holds from four steps up.
    EXPECT_EQ(solid(steps / 4), solid(steps - steps / 4)) << "it shrinks back the way it swelled";
    EXPECT_LT(rest, solid(steps / 4));
    EXPECT_LT(solid(steps / 4), fullest);
}

TEST_F(IslandFaceTest, aScreenshotShowsItsThumbnailWhileItIsTheKeptOne)
{
    // Shared by the image provider, which the engine owns, and by the face's callback, so it lives
    // as long as either still needs it.
    auto thumbnail = std::make_shared<ScreenshotThumbnail>();
    harness.engine().addImageProvider(QString::fromLatin1(ScreenshotThumbnail::providerName),
                                      new ScreenshotThumbnailProvider(thumbnail));
    // The face gives the path from the item's detail and gets back an image source, or an empty
    // one when that path is not the picture being kept.
    face.thumbnailOf = [thumbnail](const std::string& path) { return thumbnail->sourceFor(path); };
    QImage picture(80, 45, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    thumbnail->keep("/s/shot.png", picture);
    QQuickItem* root = show(800, 120);
    ASSERT_TRUE(root);
    showLayout(rightOnly(activity(ActivityKind::screenshot, "Print salvo", "/s/shot.png", "camera.viewfinder")));
    EXPECT_EQ(face.wings().right.thumbnail, "image://screenshot/1");
    QQuickItem* image = findItem(root, "screenshotThumbnail");
    // Loaded, and the wing slid in from above the island's edge.
    ASSERT_TRUE(image && test::waitUntil([&] {
                    // Status 1 is Image.Ready in Qt Quick. Visibility alone would also be true
                    // while the image is still loading or the wing is still above the window's
                    // edge.
                    return image->isVisible() && image->property("status").toInt() == 1 &&
                           image->mapToScene(QPointF()).y() > 0;
                }));
    EXPECT_EQ(QSizeF(image->width(), image->height()), QSizeF(30, 20));
    QImage grab;
    // Its fade in is over once the middle is as green as the picture.
    ASSERT_TRUE(test::waitUntil([&] {
        // The grab is kept outside the lambda, so the edge and corner checks that follow look at
        // the very frame in which the middle had turned green.
        grab = harness.grab();
        return qGreen(grab.pixel(image->mapToScene(QPointF(15, 10)).toPoint())) > 150;
    }));
    // The 80 × 45 picture is wider in proportion than the 30 × 20 frame. Green close to the right
    // edge shows that the frame is filled across.
    EXPECT_GT(qGreen(grab.pixel(image->mapToScene(QPointF(28, 10)).toPoint())), 150) << "the picture fills its frame";
    EXPECT_FALSE(isMagenta(grab.pixel(image->mapToScene(QPointF(0.5, 0.5)).toPoint()))) << "on the island, not beside";
    EXPECT_LT(qGreen(grab.pixel(image->mapToScene(QPointF(0.5, 0.5)).toPoint())), 150) << "its corners are round";

    // Another screenshot's item, or a newer thumbnail: the title alone.
    showLayout(rightOnly(activity(ActivityKind::screenshot, "Print salvo", "/s/other.png", "camera.viewfinder")));
    EXPECT_EQ(face.wings().right.thumbnail, "");
    ASSERT_TRUE(test::waitUntil([&] { return !image->isVisible(); }));
}

TEST_F(IslandFaceTest, aWingOfAnotherItemFadesInAsTheOldOneFadesOut)
{
    struct Case {
        bool reduceMotion;
        int duration;
    };
    const int fade = harness.theme().motion()->fade()->duration();
    const int reduced = harness.theme().motion()->reduced()->duration();
    // Both rounds drive the clock by the length they expect. With equal lengths the test would
    // pass even if reduced motion were ignored.
    ASSERT_GT(fade, reduced) << "the reduced fade must be told apart by its length";
    for (const Case c : {Case{false, fade}, Case{true, reduced}}) {
        SCOPED_TRACE(testing::Message() << "reduced motion " << c.reduceMotion);
        harness.options().setReduceMotion(c.reduceMotion);
        ActivityItem meeting = activity(ActivityKind::meeting, "Reunião");
        meeting.id = "meeting";
        showLayout(rightOnly(meeting));
        QQuickItem* root = show(800, 120);
        ASSERT_TRUE(root && settled(root));
        QQuickItem* slot = findItem(root, "rightSlot");
        QQuickItem* wing = findItem(root, "rightWing");
        QQuickItem* leaving = findItem(root, "rightWingLeaving");
        ASSERT_TRUE(slot && wing && leaving);
        // The first fade in runs in real time and must be over before the test clock takes hold,
        // or the second fade would start from a half-shown wing.
        ASSERT_TRUE(test::waitUntil([&] { return wing->isVisible() && wing->opacity() == 1; }));
        // From here the animations move by the amounts passed to advance, which lets the test look
        // at the middle of a fade. The clock ends with each round, so the next round's waits run
        // in real time again.
        test::AnimationClock clock;

        ActivityItem timer = activity(ActivityKind::timerRunning, "04:59");
        timer.id = "timer";
        showLayout(rightOnly(timer));
        EXPECT_TRUE(leaving->isVisible()) << "the old item stays while it fades";
        EXPECT_EQ(leaving->property("title").toString(), "Reunião");
        EXPECT_EQ(wing->property("title").toString(), "04:59");
        // No time has passed since the layout changed, so this is the fade's first moment: the old
        // item on show, the new one in place but still clear.
        EXPECT_EQ(wing->opacity(), 0);
        clock.advance(c.duration / 2);
        EXPECT_GT(leaving->opacity(), 0);
        EXPECT_LT(leaving->opacity(), 1);
        EXPECT_GT(wing->opacity(), 0);
        EXPECT_LT(wing->opacity(), 1);
        EXPECT_GE(slot->width(), leaving->width()) << "room for the wider of the two";
        // Subtracting the half already played keeps odd lengths whole: 125 would be played as 62
        // and then 63. The extra 1 carries the clock past the end of the fade.
        clock.advance(c.duration - c.duration / 2 + 1);
        EXPECT_FALSE(leaving->isVisible());
        EXPECT_EQ(wing->opacity(), 1);

        // The same item with a new time and tone changes in place.
        timer.title = "04:58";
        timer.tone = ActivityTone::warning;
        showLayout(rightOnly(timer));
        EXPECT_FALSE(leaving->isVisible());
        EXPECT_EQ(wing->opacity(), 1);
        EXPECT_EQ(wing->property("title").toString(), "04:58");

        // The last item goes fading, and a new one comes in fading from nothing.
        showLayout(ActivityLayout(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
        // The slot must stay while its last item fades, though the layout is already empty. The
        // leaving wing shows "04:58", the latest title and not the one the item came with.
        EXPECT_TRUE(slot->isVisible());
        EXPECT_EQ(leaving->property("title").toString(), "04:58");
        clock.advance(c.duration + 1);
        EXPECT_FALSE(slot->isVisible());
        showLayout(rightOnly(meeting));
        EXPECT_TRUE(slot->isVisible());
        EXPECT_FALSE(leaving->isVisible()) << "nothing was on show to leave";
        EXPECT_EQ(wing->opacity(), 0);
        clock.advance(c.duration + 1);
        EXPECT_EQ(wing->opacity(), 1);
    }
}

TEST_F(IslandFaceTest, theTimerEdgeLightsTheLeftBarFirst)
{
    CountdownTimer timer;
    timer.state.phase = CountdownTimer::Phase::running;
    timer.state.total = 120;
    // Half of the 120 seconds is left, as the end lies 60 after now, so the fraction is 60 / 120.
    timer.state.end = now + 60;
    face.setTimer(timer, {}, now);
    EXPECT_DOUBLE_EQ(face.timerFraction(), 0.5);
    EXPECT_FALSE(face.timerDimmed());
    const TimerEdgeBar leftEdge = face.edgeBar(300, 72, face.timerFraction(), 0);
    const TimerEdgeBar rightEdge = face.edgeBar(300, 72, face.timerFraction(), 1);
    ASSERT_TRUE(leftEdge.present && rightEdge.present);
    // The last argument of edgeBar picks the bar, 0 for the left and 1 for the right. At half the
    // time the left one is lit for 36 points and the right one not at all.
    EXPECT_EQ(leftEdge.filled, 36);
    EXPECT_EQ(rightEdge.filled, 0);
    EXPECT_FALSE(face.edgeBar(300, 72, face.timerFraction(), 2).present) << "two bars only";

    timer.state.phase = CountdownTimer::Phase::paused;
    // While paused the fraction comes from the remaining time, 30 / 120, although the end set
    // earlier is still in the state.
    timer.state.remaining = 30;
    face.setTimer(timer, {}, now);
    EXPECT_DOUBLE_EQ(face.timerFraction(), 0.25);
    EXPECT_TRUE(face.timerDimmed());
    face.setTimer({}, {}, now);
    // -1 stands for no timer, which is different from 0, a timer with no time left. The bars use
    // it to disappear altogether.
    EXPECT_EQ(face.timerFraction(), -1);
    EXPECT_FALSE(face.edgeBar(300, 72, face.timerFraction(), 0).present) << "no empty tracks without a timer";

    // On screen, along the bottom of the activity row.
    face.setTimer(timer, {}, now);
    showLayout(rightOnly(activity(ActivityKind::timerRunning, "00:30")));
    QQuickItem* root = show(800, 120);
    ASSERT_TRUE(root);
    QQuickItem* left = findItem(root, "leftBar");
    ASSERT_TRUE(left && test::waitUntil([&] { return left->isVisible(); }));
    EXPECT_EQ(left->x(), 18);
}

TEST_F(IslandFaceTest, theCardOpensOnATapAndLeavesOnASwipeUp)
{
    int opened = 0;
    int dismissed = 0;
    // The callbacks only count, so the card stays where it is and the same middle point serves for
    // every gesture below.
    face.onOpenCard = [&] { ++opened; };
    face.onDismissCard = [&] { ++dismissed; };
    ActivityItem item = activity(ActivityKind::notification, "Ana", "Ana · Oi", "org.example.Chat");
    item.card = NotificationCard{"Ana", "Oi, tudo bem?"};
    showLayout(rightOnly(item));
    EXPECT_TRUE(face.card().present);
    EXPECT_EQ(face.card().form.toStdString(), "standard");
    EXPECT_EQ(face.card().header.toStdString(), "Ana");
    EXPECT_EQ(face.card().body.toStdString(), "Oi, tudo bem?");
    // The card adds its 53 points below the shell's height of 28, and its width of 380 takes the
    // place of the shell's 200.
    EXPECT_EQ(face.size(), QSizeF(380, 28 + 53));

    QQuickItem* root = show(800, 200);
    ASSERT_TRUE(root && settled(root));
    QQuickItem* card = findItem(root, "notificationCard");
    ASSERT_TRUE(card && card->isVisible());
    const QPointF middle = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));

    drag(harness.window(), middle, {middle + QPointF(0, -6), middle + QPointF(0, -12)});
    EXPECT_EQ(dismissed, 0) << "exactly 12 points up stays";
    // Half a point beyond the limit is enough to dismiss, so the limit is more than 12 points, not
    // 12 or more.
    drag(harness.window(), middle, {middle + QPointF(0, -6), middle + QPointF(0, -12.5)});
    EXPECT_EQ(dismissed, 1);
    drag(harness.window(), middle, {middle + QPointF(0, 11), middle + QPointF(0, 30)});
    drag(harness.window(), middle, {middle + QPointF(-30, 0)});
    EXPECT_EQ(dismissed, 1) << "down or sideways does nothing";
    EXPECT_EQ(opened, 0);
    // An empty path means press and release on the same point. The swipes before it must not have
    // counted as taps, or the counter would be above 1 here.
    drag(harness.window(), middle, {});
    EXPECT_EQ(opened, 1) << "a tap opens";
}

TEST_F(IslandFaceTest, aCardLeavesFadingAndTheSeasonBannerShrinksBackAsItGoes)
{
    struct Case {
        bool vice;
        bool reduceMotion;
        double restScale;
    };
    // Shrinking belongs to the season banner with motion allowed. A plain card, or a banner under
    // reduced motion, leaves by fading alone and keeps its scale of 1.
    for (const Case c : {Case{false, false, 1}, Case{true, false, 0.9}, Case{true, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "vice " << c.vice << ", reduced motion " << c.reduceMotion);
        harness.options().setReduceMotion(c.reduceMotion);
        ActivityItem item = activity(ActivityKind::notification, "Ana", "Ana · Oi", "org.example.Chat");
        item.id = "notification";
        item.card = NotificationCard{"Ana", "Oi"};
        item.vice = c.vice;
        showLayout(rightOnly(item));
        QQuickItem* root = show(800, 200);
        ASSERT_TRUE(root && settled(root));
        QQuickItem* card = findItem(root, "notificationCard");
        QQuickItem* sky = findItem(root, "bannerSky");
        ASSERT_TRUE(card && sky);
        ASSERT_TRUE(test::waitUntil([&] { return card->opacity() == 1 && card->scale() == 1; })) << "came in";
        EXPECT_EQ(sky->isVisible(), c.vice);
        // Kept for the end of the round: taking the card out of the layout must not change its
        // size while it is still being drawn.
        const QSizeF place(card->width(), card->height());

        item.card = NotificationCard{"Ana", "Outra"};
        showLayout(rightOnly(item));
        // Read at once, with no wait, so even the start of a new fade would show up as an opacity
        // below 1.
        EXPECT_EQ(card->opacity(), 1) << "a card of the same id replaces the one on show in place";

        showLayout(ActivityLayout(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
        EXPECT_TRUE(card->isVisible()) << "still drawn while it leaves";
        EXPECT_EQ(sky->isVisible(), c.vice);
        const QPointF middle = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        int taps = 0;
        face.onOpenCard = [&] { ++taps; };
        // Taps while the card is still fading. The count is checked after it has gone, so a late
        // call to the callback would be seen too.
        drag(harness.window(), middle, {});
        ASSERT_TRUE(test::waitUntil([&] { return !card->isVisible() && !sky->isVisible(); }));
        EXPECT_EQ(card->opacity(), 0);
        EXPECT_DOUBLE_EQ(card->scale(), c.restScale);
        EXPECT_EQ(QSizeF(card->width(), card->height()), place) << "it left from where it stood";
        EXPECT_EQ(taps, 0) << "a leaving card takes no tap";
        EXPECT_TRUE(settled(root));
    }
}

TEST_F(IslandFaceTest, anActivitysViewIsMadeWhenItFirstComesAndKeptForItsNextComing)
{
    // The closed island starts with none of them: the first frame waits for no view it does not show.
    ActivityItem card = activity(ActivityKind::notification, "Ana", "Oi");
    card.card = NotificationCard{"Ana", "Oi"};
    // Pairs each layout with the name of an item found inside its view, as a sign that the view
    // has been made.
    struct Case {
        const char* name;
        ActivityLayout layout;
        const char* drawn;
    };
    const Case cases[] = {
        {"card", rightOnly(card), "cardHeader"},
        {"approval", rightOnly(activity(ActivityKind::permission, "")), "attentionDot"},
        {"privacy", rightOnly(activity(ActivityKind::privacy, "Microfone", std::nullopt, "mic.fill")), "micDot"},
        {"volume", rightOnly(activity(ActivityKind::hud, "40%", "Volume", "speaker.wave.1.fill")), "volumeSymbol"},
    };
    face.setPendingCount(1);
    QQuickItem* root = show(800, 200);
    ASSERT_TRUE(root && settled(root));
    // All cases are checked before the first layout is shown, because from then on the views stay
    // in the scene.
    for (const Case& c : cases) EXPECT_EQ(test::findDrawn(root, c.drawn), nullptr) << c.name << " made at start";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showLayout(c.layout);
        QQuickItem* view = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            view = test::findDrawn(root, c.drawn);
            return view && view->isVisible();
        }));
        showLayout(ActivityLayout());
        // The pointer is used after the layout has been emptied, which rests on the view being
        // hidden and not destroyed. Comparing it with the next lookup then shows that the very
        // same object comes back.
        ASSERT_TRUE(test::waitUntil([&] { return !view->isVisible(); })) << "hidden once it has gone";
        showLayout(c.layout);
        EXPECT_EQ(test::findDrawn(root, c.drawn), view) << "the same view again";
        EXPECT_TRUE(test::waitUntil([&] { return view->isVisible(); }));
    }
}

TEST_F(IslandFaceTest, aCardKeepsItsLayoutWhateverItsText)
{
    const std::string header = "\u202E\u200B" + std::string(10000, 'M');
    std::string body;
    // Five lines that are each more than 80 characters long, so the body is too much for the card
    // both by its line breaks and by its width.
    for (int line = 0; line < 5; ++line) body += "linha " + std::to_string(line) + " " + std::string(80, 'x') + "\n";
    ActivityItem item = activity(ActivityKind::notification, "<b>Ana</b>", "<b>Ana</b>");
    item.card = NotificationCard{header, body};
    showLayout(rightOnly(item));
    QQuickItem* root = show(800, 200);
    ASSERT_TRUE(root && settled(root));
    QQuickItem* title = findItem(root, "cardHeader");
    // Hides the fixture's date of the same name for the rest of this test.
    QQuickItem* now = findItem(root, "cardNow");
    QQuickItem* text = findItem(root, "cardBody");
    QQuickItem* card = findItem(root, "notificationCard");
    ASSERT_TRUE(title && now && text && card);
    EXPECT_EQ(card->width(), 380);
    EXPECT_LE(title->x() + title->width(), now->x()) << "\"agora\" stays at the end of the header line";
    EXPECT_GT(now->width(), 0);
    EXPECT_EQ(text->property("lineCount").toInt(), 2) << "five lines cut to two";
    // 0 is Qt::PlainText, with which tags in a message appear as typed instead of being read as
    // markup.
    EXPECT_EQ(title->property("textFormat").toInt(), 0) << "plain text, never rich";
}

TEST_F(IslandFaceTest, theUsageGlanceFollowsItsSettings)
{
    // The second place of the layout holds the usage item, and the face fills wings().glance for
    // it from the figures given to setGlance.
    ActivityLayout layout(std::nullopt, activity(ActivityKind::usage, "Uso"), std::nullopt, std::nullopt);
    face.setGlance(UsageGlance{.fiveHour = 42, .week = 80});
    showLayout(layout);
    struct Row {
        const char* style;
        const char* display;
        const char* windows;
        std::vector<const char*> texts;
        const char* highest;
    };
    // "restante" shows what is left: 100 - 42 is 58 and 100 - 80 is 20. The highest stays with the
    // window used most, so it is 20 there and not the larger number 58. "auto" picks the one
    // window with the higher use, 80.
    const Row rows[] = {
        {"numero", "usado", "ambas", {"42", "80"}, "80"},
        {"anelComPorcentagem", "restante", "ambas", {"58", "20"}, "20"},
        {"aneis", "usado", "cincoHoras", {"42"}, "42"},
        {"barras", "usado", "auto", {"80"}, "80"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        // The three settings go in together. Every row has a different style, so the wait on the
        // style below tells that the new settings have arrived.
        harness.preferences().apply({{"usageGlanceStyle", row.style},
                                     {"usageGlanceDisplay", row.display},
                                     {"usageGlanceWindows", row.windows}});
        ASSERT_TRUE(test::waitUntil([&] { return face.wings().glance.style == row.style; }));
        const UsageGlanceFace glance = face.wings().glance;
        EXPECT_TRUE(glance.present);
        ASSERT_EQ(static_cast<std::size_t>(glance.count()), row.texts.size());
        for (std::size_t i = 0; i < row.texts.size(); ++i) {
            EXPECT_EQ(glance.entries[static_cast<qsizetype>(i)].text, row.texts[i]);
        }
        EXPECT_EQ(glance.first(), glance.entries.value(0));
        // With a single window chosen, second() still returns an entry, but one marked as not
        // present.
        EXPECT_EQ(glance.second().present, row.texts.size() > 1);
        EXPECT_EQ(glance.highest.text, row.highest);
    }
    face.setGlance(std::nullopt);
    EXPECT_FALSE(face.wings().glance.present) << "no glance without usage figures";
}

TEST_F(IslandFaceTest, aNotificationShowsItsApplicationsIconOnlyByAPlainIdentifier)
{
    // An entry and its icon in the data folder's applications.
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(applications));
    const QString picture = QDir(applications).filePath("chat.png");
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    QFile entry(QDir(applications).filePath("org.example.Chat.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The action section has an Icon line too. The lookup must take the one from the main section,
    // and a reader that let the last line win would give "other".
    entry.write("[Desktop Entry]\nName=Chat\nIcon=" + picture.toUtf8() + "\n[Desktop Action x]\nIcon=other\n");
    entry.close();

    EXPECT_EQ(AppIcons::iconOf("org.example.Chat"), picture);
    // The first name would reach the real entry if it were joined to a folder path, so an empty
    // result shows that names with path parts are refused. The last name is well formed but has no
    // entry.
    for (const char* id : {"../applications/org.example.Chat", "org.example.Chat/..", "", "org.unknown.App"}) {
        EXPECT_TRUE(AppIcons::source(id).isEmpty()) << id;
    }

    ActivityItem item = activity(ActivityKind::notification, "Ana", "Ana · Oi", "org.example.Chat");
    item.card = NotificationCard{"Ana", "Oi"};
    showLayout(rightOnly(item));
    EXPECT_EQ(face.card().icon, "image://appicon/org.example.Chat");
    QQuickItem* root = show(800, 200);
    ASSERT_TRUE(root && settled(root));
    QQuickItem* card = findItem(root, "notificationCard");
    ASSERT_TRUE(card);
    // The card's icon, 28 points at its leading edge.
    const QPointF icon = card->mapToScene(QPointF(16 + 14, 4 + 14));
    ASSERT_TRUE(test::waitUntil([&] {
        const QRgb pixel = harness.grab().pixel(icon.toPoint());
        return qRed(pixel) > 200 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
    }));

    ActivityItem sneaky = item;
    // Differs from the item above in its symbol alone, so the missing icon comes from the form of
    // the name. The entry it points to still exists at this moment and is removed afterwards.
    sneaky.symbol = "../applications/org.example.Chat";
    showLayout(rightOnly(sneaky));
    EXPECT_TRUE(face.card().icon.isEmpty()) << "the bell stands in";
    QFile::remove(entry.fileName());
    QFile::remove(picture);
}
