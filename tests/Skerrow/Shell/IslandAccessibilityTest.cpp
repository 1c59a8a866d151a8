#include "SkerrowKit/Island/IslandTab.h"

#include "tests/Skerrow/Shell/LaunchedApp.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleFaults.h"
#include "tests/support/DrawnItems.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <functional>

Q_IMPORT_QML_PLUGIN(Skerrow_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_HomePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;

namespace {

/// The running app with a screen reader listening: its bridge is up before the island is made.
class IslandAccessibilityTest : public test::LaunchedApp {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screenReader.isOn());
        ASSERT_TRUE(test::waitUntil([] { return QAccessible::isActive(); }));
        displayOptions.setReduceMotion(true);
        LaunchedApp::SetUp();
    }

    /// Opens the island on each page in turn, once the page stands in full: the open island's content (the
    /// closed island's placeholder has the same name) and the page shown, with the page that left gone.
    void eachPage(const std::function<void(const QString&)>& look)
    {
        model().intent().open();
        ASSERT_TRUE(test::waitUntil([&] { return model().contentVisible(); }));
        for (const IslandTab tab : IslandTabs::allCases) {
            model().setTab(tab);
            const QString name = QString::fromStdString(std::string(IslandTabs::rawValue(tab)));
            ASSERT_TRUE(test::waitUntil([&] {
                QQuickItem* open = test::findDrawn(panel().contentItem(), "openIsland");
                QQuickItem* content = open ? test::findDrawn(open, "openContent") : nullptr;
                QQuickItem* area = content ? test::findDrawn(content, "pageArea") : nullptr;
                return area && content->opacity() == 1 && !area->childItems().isEmpty() &&
                       area->childItems().back()->opacity() == 1 && area->childItems().front()->opacity() == 1;
            })) << name.toStdString();
            look(name);
        }
    }

    test::AccessibilityBus screenReader{home.path()};
};

}  // namespace

// Every control a screen reader finds on each page of the island, closed and open, has a name.
TEST_F(IslandAccessibilityTest, everyControlOnScreenHasAName)
{
    EXPECT_EQ(test::unnamedControls(panel()), QStringList()) << "the closed island";
    eachPage([&](const QString& page) {
        const QStringList faults = test::unnamedControls(panel());
        EXPECT_TRUE(faults.isEmpty()) << page.toStdString() << ":\n" << faults.join("\n").toStdString();
    });
}

// What is not drawn (a closed panel, the page that left, the warm-up island) is not reported as on screen.
TEST_F(IslandAccessibilityTest, nothingUnseenIsReportedOnScreen)
{
    EXPECT_EQ(test::unseenOnScreen(panel()), QStringList()) << "the closed island";
    eachPage([&](const QString& page) {
        const QStringList faults = test::unseenOnScreen(panel());
        EXPECT_TRUE(faults.isEmpty()) << page.toStdString() << ":\n" << faults.join("\n").toStdString();
    });
    // Closed again, on the last page: the open island that faded out is not read out.
    model().intent().close();
    ASSERT_TRUE(test::waitUntil([&] {
        QQuickItem* open = test::findDrawn(panel().contentItem(), "openIsland");
        return !model().contentVisible() && open && !open->isVisible();
    }));
    EXPECT_EQ(test::unseenOnScreen(panel()), QStringList()) << "the island closed again";
}
