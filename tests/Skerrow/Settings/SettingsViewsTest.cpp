#include "Skerrow/Agents/PhonePushService.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Island/IslandPreviewModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/DisplayOptions.h"
#include "Skerrow/Platform/MainScheduler.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Settings/PreferencesViewModel.h"
#include "Skerrow/Settings/SettingsWindow.h"

#include "tests/support/MemorySecretStore.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_SettingsPlugin)

using namespace skerrow;
using Section = PreferencesView::Section;

namespace {

QQuickItem* find(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = find(child, name)) return found;
    }
    return nullptr;
}

/// The warnings of the QML, without the offscreen platform's word on the window's fade.
QStringList viewWarnings()
{
    QStringList warnings = test::takeWarnings();
    warnings.removeIf([](const QString& warning) { return warning.startsWith("This plugin does not support"); });
    return warnings;
}

/// The page that is fully shown: the last frame made, once it is opaque.
QQuickItem* shownPage(QQuickView& view)
{
    QQuickItem* host = find(view.rootObject(), "pageHost");
    if (!host || host->childItems().isEmpty()) return nullptr;
    QQuickItem* frame = host->childItems().last();
    return frame->opacity() == 1 ? frame : nullptr;
}

class SettingsViewsTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<SettingsWindow>(SettingsWindow::Context{
            .preferences = store,
            .folders = UserFolders::fromEnvironment(),
            .notifications = notifications,
            .displayOptions = options,
            .sessions = sessions,
            .phonePush = phonePush,
            .scheduler = scheduler,
            .preview = new IslandPreviewModel(store, scheduler, {1920, 1080}, [] { return false; })});
    }

    void TearDown() override
    {
        window.reset();
        for (const QString& warning : viewWarnings()) ADD_FAILURE() << warning.toStdString();
    }

    QQuickView& openView()
    {
        window->open();
        EXPECT_TRUE(window->window());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->window()));
        return *window->window();
    }

    test::TempHome home;
    PreferencesStore store{(home.configFolder() / "preferences.json").string()};
    AppNotifications notifications;
    DisplayOptions options;
    std::shared_ptr<MainScheduler> scheduler = std::make_shared<MainScheduler>();
    std::function<Date()> clock = [] { return Date{1'800'000'000}; };
    SessionsService sessions{store.preferences(), UserFolders::fromEnvironment(), *scheduler, clock};
    test::MemorySecretStore secrets;
    WebSession web{PhonePushService::webConfiguration()};
    PhonePushService phonePush{store.preferences(), secrets, web, clock};
    std::unique_ptr<SettingsWindow> window;
};

}  // namespace

TEST_F(SettingsViewsTest, everyPageLoadsWithoutAWarning)
{
    QQuickView& view = openView();
    EXPECT_EQ(view.title(), "Preferências");
    EXPECT_EQ(view.size(), QSize(760, 520));
    EXPECT_EQ(view.minimumSize(), QSize(720, 500));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    PreferencesViewModel& model = *window->model();
    for (Section section : PreferencesView::allCases) {
        SCOPED_TRACE(std::string(PreferencesView::rawValue(section)));
        model.pick(section);
        ASSERT_TRUE(test::waitUntil([&] { return shownPage(view) != nullptr; }));
        QQuickItem* page = find(shownPage(view), "page");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->property("status").toInt(), 1) << "the Loader is ready";
        EXPECT_EQ(find(view.rootObject(), "pageTitle")->property("text").toString(), model.pageTitle());
        EXPECT_EQ(find(view.rootObject(), "preview")->isVisible(), model.previewShown());
        const QStringList warnings = viewWarnings();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
    }
    ASSERT_TRUE(test::waitUntil([&] { return find(view.rootObject(), "pageHost")->childItems().size() == 1; }))
        << "pages that left are gone";
}

TEST_F(SettingsViewsTest, theWindowIsOnlyHiddenAndKeepsItsSectionAndSearch)
{
    QQuickView& view = openView();
    window->model()->setQuery("cronometro");
    EXPECT_EQ(window->model()->section(), "timer");
    view.close();
    ASSERT_TRUE(test::waitUntil([&] { return !view.isVisible(); }));
    window->open();
    EXPECT_EQ(window->window(), &view);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(window->model()->query(), "cronometro");
    EXPECT_EQ(window->model()->section(), "timer");

    window->openSection("agents");
    EXPECT_EQ(window->model()->section(), "agents") << "an open window takes the wish at once";
    view.close();
    ASSERT_TRUE(test::waitUntil([&] { return !view.isVisible(); }));
    window->openSection("nonsense");
    EXPECT_EQ(window->model()->section(), "agents");
}

TEST_F(SettingsViewsTest, typingInTheSearchFieldChoosesThePage)
{
    QQuickView& view = openView();
    QQuickItem* search = find(view.rootObject(), "search");
    ASSERT_TRUE(search);
    search->forceActiveFocus();
    for (char key : std::string("AIRPODS")) QTest::keyClick(&view, key);
    EXPECT_EQ(window->model()->query(), "AIRPODS");
    EXPECT_EQ(window->model()->section(), "now");
    ASSERT_TRUE(test::waitUntil([&] { return find(view.rootObject(), "section-now") != nullptr; }));
    EXPECT_EQ(find(view.rootObject(), "section-general"), nullptr) << "the sidebar lists only what matches";
}

TEST_F(SettingsViewsTest, theTabsPageSwitchAndPickerWriteThePreferences)
{
    QQuickView& view = openView();
    window->model()->pick("tabs");
    ASSERT_TRUE(test::waitUntil([&] { return shownPage(view) && find(shownPage(view), "switch-tray"); }));
    QQuickItem* tray = find(shownPage(view), "switch-tray");
    const QPointF centre = tray->mapToScene(QPointF(tray->width() / 2, tray->height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(store.preferences().string("hiddenTabs"), "tray");
    EXPECT_EQ(store.preferences().string("tabOrder"), "home,tray,clipboard,sessions,usage,timer,shortcuts");
    ASSERT_TRUE(test::waitUntil([&] {
        QQuickItem* now = find(shownPage(view), "switch-tray");
        return now && !now->property("checked").toBool();
    }));

    QQuickItem* picker = find(shownPage(view), "openTab");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("currentIndex").toInt(), 0);
    store.preferences().set("openTabPreference", "lastUsed");
    ASSERT_TRUE(test::waitUntil([&] { return picker->property("currentIndex").toInt() == 1; }));
    store.preferences().set("openTabPreference", "sideways");
    ASSERT_TRUE(test::waitUntil([&] { return picker->property("currentIndex").toInt() == -1; }))
        << "a stored value that is no choice shows none";
}
