/*
 * Checks the model behind the island's small preview, first alone and then through the QML view
 * that draws it. The fixture gives the model a real preferences file in a temporary home and a
 * real scheduler, so a changed preference is written, passed on with sync() and then awaited. The
 * second test loads the QML from the linked plugins and compares the drawn size with what the
 * model computes.
 */
#include "Skerrow/Design/Theme.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;

class IslandPreviewTest : public testing::Test {
protected:
    // The order of these members matters: the store's path comes from the home, the model and the
    // theme are built on the store, and destruction runs the other way round.
    test::TempHome home;
    PreferencesStore preferences{(home.configFolder() / "preferences.json").string()};
    IslandPreviewModel model{preferences, std::make_shared<MainScheduler>(), {1920, 1080}, [] { return false; }};
    DisplayOptions options;
    Theme theme{preferences.preferences(), options};
};

TEST_F(IslandPreviewTest, followsTheTabsAndTheSizeOfThePreferences)
{
    EXPECT_EQ(model.tab(), IslandTab::home);
    EXPECT_EQ(model.openSize(), QSizeF(780, 300));

    // Each step removes the tab the model has just fallen back to, so the choice moves along the
    // row: home is hidden and tray takes over, then tray's module is off and clipboard does.
    preferences.preferences().set("hiddenTabs", "home");
    model.sync();
    ASSERT_TRUE(test::waitUntil([&] { return model.tab() == IslandTab::tray; })) << "the first visible tab";
    preferences.preferences().set("module.tray", false);
    model.sync();
    ASSERT_TRUE(test::waitUntil([&] { return model.tab() == IslandTab::clipboard; }));
    EXPECT_FALSE(model.tabLayout().isVisible(IslandTab::tray));

    preferences.preferences().set("islandSize", "large");
    model.sync();
    ASSERT_TRUE(test::waitUntil([&] { return model.openSize() == QSizeF(1000, 420); }));
    preferences.preferences().set("islandSize", "giant");
    model.sync();
    ASSERT_TRUE(test::waitUntil([&] { return model.openSize() == QSizeF(780, 300); })) << "unknown sizes are normal";
}

TEST_F(IslandPreviewTest, theViewFitsTheIslandAndIgnoresThePointer)
{
    QQuickView view;
    view.setInitialProperties({{"model", QVariant::fromValue<QObject*>(&model)}});
    view.setSource(QUrl("qrc:/qt-project.org/imports/Skerrow/Island/qml/IslandPreview.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    // The width of 422 leaves the island 390, which is 32 less, and 390 / 780 gives the scale of
    // one half expected below.
    view.rootObject()->setWidth(422);
    view.resize(422, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    EXPECT_DOUBLE_EQ(model.scale(390), 0.5);
    // The smaller ratio wins: 4000 / 780 is more than 5, while 190 / 300 is about 0.63.
    EXPECT_DOUBLE_EQ(model.scale(4000), 190.0 / 300) << "limited by the height in a wide window";
    auto* island = view.rootObject()->findChild<QQuickItem*>("scaledIsland");
    ASSERT_TRUE(island);
    EXPECT_EQ(QSizeF(island->width(), island->height()), QSizeF(390, 150)) << "the open island at half its size";
    auto* pill = view.rootObject()->findChild<QQuickItem*>("tabPill");
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->property("tabs").toStringList(), model.visibleTabNames()) << "the user's tabs in the strip";

    // Hovering and clicking reach nothing: the preview has no island behind it to open.
    QTest::mouseMove(&view, QPoint(211, 60));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(211, 60));
    // Gives late events time to arrive, so that a QML warning caused by the pointer is already
    // recorded when the warnings are taken.
    QTest::qWait(50);
    const QStringList warnings = test::takeWarnings();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}
