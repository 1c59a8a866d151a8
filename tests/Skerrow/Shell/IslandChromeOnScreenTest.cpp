#include "tests/Skerrow/Shell/LaunchedApp.h"
#include "tests/support/CategoryLog.h"
#include "tests/support/DrawnItems.h"
#include "tests/support/TestSupport.h"

#include <QDropEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace skerrow;
namespace fs = std::filesystem;

/// The running application's island with its open chrome, on the offscreen screen, driven by pointer and drag
/// events sent to its panel.
class IslandChromeOnScreenTest : public test::LaunchedApp {
protected:
    void SetUp() override
    {
        QLoggingCategory::setFilterRules("com.vardel.brimlet.island.debug=true");
        LaunchedApp::SetUp();
    }
    void TearDown() override
    {
        QLoggingCategory::setFilterRules({});
        LaunchedApp::TearDown();
    }

    /// A point of the island, from its top centre.
    QPoint island(int dx, int y) { return QPoint(panel().islandRect().center().x() + dx, y); }

    void move(QPoint at)
    {
        QTest::mouseMove(&panel(), at);
        QCoreApplication::processEvents();
    }

    QQuickItem* item(const char* name) { return test::findDrawn(panel().contentItem(), name); }

    void open()
    {
        model().intent().open();
        ASSERT_TRUE(test::waitUntil([&] { return model().contentVisible() && panel().islandRect().width() == 780; }));
    }
};

TEST_F(IslandChromeOnScreenTest, theClosedIslandFeelsThePointerThroughTheUnseenChrome)
{
    move(island(0, 10));
    move(island(1, 10));
    ASSERT_TRUE(test::waitUntil([&] { return model().hovering(); }));
    ASSERT_TRUE(test::waitUntil([&] { return model().expanded(); })) << "the hover opens the island";
}

TEST_F(IslandChromeOnScreenTest, thePointerOverTheStripsButtonsIsStillOverTheIsland)
{
    open();
    move(island(0, 150));
    ASSERT_TRUE(test::waitUntil([&] { return model().hovering(); }));
    for (const char* name : {"control-pin", "control-preferences", "tab-tray", "control-homeEdit"}) {
        QQuickItem* control = item(name);
        ASSERT_TRUE(control) << name;
        move(control->mapToScene(QPointF(control->width() / 2, control->height() / 2)).toPoint());
        QTest::qWait(20);
        EXPECT_TRUE(model().hovering()) << name;
    }
    // A click on a tab icon switches the real model's tab, from the strip.
    QQuickItem* usage = item("tab-usage");
    ASSERT_TRUE(usage);
    QTest::mouseClick(&panel(), Qt::LeftButton, {}, usage->mapToScene(QPointF(16, 13)).toPoint());
    ASSERT_TRUE(test::waitUntil([&] { return model().tab() == IslandTab::usage; }));
    EXPECT_EQ(model().tabDirection(), 1);
}

TEST_F(IslandChromeOnScreenTest, realFilesDroppedOnTheOpenIslandGoToTheTray)
{
    test::CategoryLog log("com.vardel.brimlet.island");
    open();
    const fs::path first = home.path() / "notas.txt";
    const fs::path second = home.path() / "sem título\n.png";
    test::writeFile(first, "x");
    test::writeFile(second, "x");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first.string())),
                  QUrl::fromLocalFile(QString::fromStdString(second.string())), QUrl("https://example.org/a.png"),
                  QUrl::fromLocalFile(QString::fromStdString((home.path() / "sumiu.txt").string()))});
    // Over the first zone: 28 points in from the open island's left edge.
    const QPoint at(panel().islandRect().x() + 60, 150);

    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&panel(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    ASSERT_TRUE(test::waitUntil([&] { return model().dropTargeted(); }));
    EXPECT_EQ(model().tab(), IslandTab::tray);
    QDragMoveEvent over(at + QPoint(1, 0), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&panel(), &over);
    EXPECT_EQ(model().hoverZoneName(), "tray");
    QQuickItem* zones = item("zone-tray");
    ASSERT_TRUE(zones) << "the zones replace the page";

    QDropEvent drop(at + QPoint(1, 0), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&panel(), &drop);
    ASSERT_TRUE(test::waitUntil([&] { return !model().dropTargeted(); }));
    EXPECT_EQ(model().hoverZoneName(), "");
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "drop zone=tray files=2"), lines.end())
        << "the two files that exist, nothing else";
}

TEST_F(IslandChromeOnScreenTest, theOpenIslandsSnowFallsOverItsPagesWhichSettleIntoOnePicture)
{
    preferences.preferences().set("season.choice", std::string("christmas"));
    open();
    QQuickItem* snow = item("openSeasonLayer");
    QQuickItem* pages = item("openIsland");
    QQuickItem* drawn = item("drawnIsland");
    ASSERT_TRUE(snow && pages && drawn);
    ASSERT_TRUE(test::waitUntil([&] { return snow->isVisible(); })) << "the look reached the island";
    // Siblings paint in order: the snow comes after the part of the view that holds the pages.
    QQuickItem* view = snow->parentItem();
    ASSERT_TRUE(view->isAncestorOf(pages));
    QQuickItem* holder = pages;
    while (holder->parentItem() != view) holder = holder->parentItem();
    const QList<QQuickItem*> order = view->childItems();
    EXPECT_LT(order.indexOf(holder), order.indexOf(snow)) << "the snow over the pages";
    EXPECT_TRUE(test::waitUntil([&] { return snow->size() == QSizeF(780, 300); })) << "framed to the open island";

    QQuickItem* picture = item("drawnPicture");
    ASSERT_TRUE(picture);
    // A picture of its own in the software renderer, the island's layer in OpenGL.
    const auto layered = [&] {
        return picture->isVisible() || drawn->property("layer").value<QObject*>()->property("enabled").toBool();
    };
    EXPECT_TRUE(test::waitUntil(layered)) << "the settled island under the snow is one picture";
    EXPECT_LT(order.indexOf(picture), order.indexOf(snow)) << "the snow over the picture";
    EXPECT_EQ(picture->size(), drawn->size());
    if (picture->isVisible()) {
        // The pointer moving over the cards shows hovers that would each draw the whole picture again: the island
        // is drawn as it is while it moves, and pictured again once it rests.
        for (int step = 0; step < 4; ++step) move(island(-200 + 40 * step, 120 + step));
        EXPECT_TRUE(test::waitUntil([&] { return !picture->isVisible(); }));
        EXPECT_TRUE(test::waitUntil(layered)) << "pictured again once the pointer rests";
    }
    model().intent().close();
    ASSERT_TRUE(test::waitUntil([&] { return !model().expanded(); }));
    EXPECT_FALSE(layered()) << "a closing island is drawn as it moves";
}
