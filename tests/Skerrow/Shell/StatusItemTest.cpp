/*
 * Checks the tray menu and the tray icon. The menu tests give StatusItem a set of callbacks that
 * record into the fixture, flatten the menu to text with outline, and trigger entries found by
 * title. What the callbacks report, such as whether the island is hidden or a meeting is near,
 * shows in the menu after menuWillOpen, so the tests call it after changing that state. The icon
 * test paints the picture on two panel colours and counts the pixels that stand out.
 */
#include "Skerrow/Shell/StatusItem.h"

#include "tests/support/QtTestSupport.h"

#include <QAction>
#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace skerrow;

namespace {

/// The menu as text: "title [shortcut]", "---" for a separator, a submenu's entries indented under it.
std::vector<std::string> outline(const QMenu& menu, const std::string& indent = "")
{
    // Recursive: a submenu's title comes first and its own lines follow at once, two spaces
    // deeper, so positions in the result count submenu entries too.
    std::vector<std::string> lines;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.push_back(indent + "---");
            continue;
        }
        std::string line = indent + action->text().toStdString();
        if (!action->shortcut().isEmpty()) line += " [" + action->shortcut().toString().toStdString() + "]";
        lines.push_back(line);
        if (action->menu()) {
            for (const auto& sub : outline(*action->menu(), indent + "  ")) lines.push_back(sub);
        }
    }
    return lines;
}

// Searches depth first and returns the first entry whose whole text matches, or null. Callers
// trigger the result directly, so a title that is not in the menu crashes the test instead of
// failing it.
QAction* entry(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
        if (action->menu()) {
            if (QAction* inside = entry(*action->menu(), title)) return inside;
        }
    }
    return nullptr;
}

// Stands in for the application: the callbacks write to these members and read from them, so they
// must not be called after the fixture is gone.
class StatusItemTest : public testing::Test {
protected:
    StatusItem::Actions actions()
    {
        // The null update check stands for a build without an updater, and the menu then has no
        // entry for it.
        return {
            .openPreferences = [this] { calls.push_back("preferences"); },
            .checkForUpdates = nullptr,
            .setManualHide =
                [this](std::optional<ManualHide> hide) {
                    // Remembers the choice as the application would, so that hiddenNow answers
                    // true after a hide and false after a show, which is passed as nullopt.
                    hidden = hide.has_value();
                    hides.push_back(hide);
                },
            .quit = [this] { calls.push_back("quit"); },
            .hiddenNow = [this] { return hidden; },
            .nextMeeting = [this] { return meeting; },
        };
    }

    std::vector<std::string> calls;
    std::vector<std::optional<ManualHide>> hides;
    bool hidden = false;
    std::optional<ManualHide::Meeting> meeting;
};

}  // namespace

TEST_F(StatusItemTest, theMenuOffersThePreferencesHidingAndQuitting)
{
    StatusItem item(actions());
    // No key hints: the tray's menu takes no keys of its own.
    const std::vector<std::string> expected{
        "Preferências…", "Esconder a ilha", "  Por 1 hora", "  Até amanhã", "  Até eu mostrar",
        "---",           "Sair do Brimlet",
    };
    EXPECT_EQ(outline(item.menu()), expected);
    EXPECT_EQ(item.icon().toolTip(), "Brimlet");
    EXPECT_EQ(item.icon().icon().actualSize(QSize(18, 18)), QSize(18, 18));

    // trigger() runs the action as a click would, without the menu being opened.
    entry(item.menu(), "Preferências…")->trigger();
    entry(item.menu(), "Sair do Brimlet")->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"preferences", "quit"}));

    // With an updater the check comes second.
    auto withUpdates = actions();
    withUpdates.checkForUpdates = [this] { calls.push_back("updates"); };
    StatusItem updating(std::move(withUpdates));
    // The update entry takes index 1, right after the preferences, and pushes the hide entry down.
    EXPECT_EQ(outline(updating.menu())[1], "Procurar atualizações…");
    entry(updating.menu(), "Procurar atualizações…")->trigger();
    EXPECT_EQ(calls.back(), "updates");
}

TEST_F(StatusItemTest, theHideEntryTurnsIntoShowWhileTheIslandIsHiddenByHand)
{
    StatusItem item(actions());
    entry(item.menu(), "Até eu mostrar")->trigger();
    ASSERT_EQ(hides, (std::vector<std::optional<ManualHide>>{ManualHide::untilShown()}));

    // The trigger above changed what hiddenNow returns; the menu takes it up when it is about to
    // open.
    item.menuWillOpen();
    EXPECT_EQ(outline(item.menu()),
              (std::vector<std::string>{"Preferências…", "Mostrar a ilha", "---", "Sair do Brimlet"}));
    entry(item.menu(), "Mostrar a ilha")->trigger();
    // Showing the island is the absence of a hide, not a kind of its own.
    EXPECT_EQ(hides.back(), std::nullopt);

    item.menuWillOpen();
    EXPECT_EQ(outline(item.menu())[1], "Esconder a ilha");
    entry(item.menu(), "Por 1 hora")->trigger();
    EXPECT_EQ(hides.back(), ManualHide::hour());
}

TEST_F(StatusItemTest, theNextMeetingOffersToHideUntilItWithItsStartTimeOnly)
{
    StatusItem item(actions());
    CalendarEvent event;
    event.start = Date{1'800'000'000};
    // The two times differ on purpose: the meeting starts at 1,800,000,000 and the hide ends 120
    // seconds earlier. The title must show the start, and the hide must use the earlier time.
    meeting = ManualHide::Meeting{event, Date{1'800'000'000 - 120}};
    item.menuWillOpen();

    // Hours and minutes, as every date of the app, whatever the process's locale ("C" adds the seconds).
    const QString start = QDateTime::fromSecsSinceEpoch(1'800'000'000).toString(QStringLiteral("HH:mm"));
    const QString title = QStringLiteral("Até a próxima reunião (%1)").arg(start);
    // Index 5 follows the preferences, the hide entry and its three fixed choices at 0 to 4, so
    // the meeting comes last in the submenu.
    EXPECT_EQ(outline(item.menu()).at(5), "  " + title.toStdString());
    entry(item.menu(), title)->trigger();
    EXPECT_EQ(hides.back(), ManualHide::until(Date{1'800'000'000 - 120}));

    meeting.reset();
    // The trigger above set hidden to true. Left so, the menu would offer to show the island and
    // have no submenu to count.
    hidden = false;
    item.menuWillOpen();
    // Two entries, three choices, a separator and the quit entry make seven.
    EXPECT_EQ(outline(item.menu()).size(), 7u) << "no meeting, no meeting entry";
}

// A tray that tints its icons finds ours by name in the icon theme; one that shows the picture as it is must show
// it on a dark panel and a light one alike.
TEST(StatusItemImage, isTheThemesSymbolicIconAndReadsOnADarkPanelAndALightOne)
{
    const QIcon icon = StatusItem::image();
    EXPECT_EQ(icon.name(), "com.vardel.brimlet-status-symbolic");
    for (const int size : {16, 22, 48}) {
        const QImage drawn = icon.pixmap(size).toImage();
        ASSERT_EQ(drawn.width(), size);
        // One nearly black and one nearly white panel: an icon in a single plain colour close to
        // either would vanish on it.
        for (const QColor panel : {QColor(0x20, 0x20, 0x22), QColor(0xf6, 0xf6, 0xf6)}) {
            SCOPED_TRACE(size);
            QImage onPanel(drawn.size(), QImage::Format_RGB32);
            // A new QImage has undefined pixels, so the panel must be filled before the icon is
            // drawn over it.
            onPanel.fill(panel);
            // The painter is a temporary that ends with this statement, so the image is free to be
            // read below.
            QPainter(&onPanel).drawImage(0, 0, drawn);
            // Pixels of the icon that stand out from the panel by most of the scale of grey.
            int standing = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // Grey runs from 0 to 255, so a difference above 150 leaves out faint edges
                    // and half-transparent pixels near the panel's colour.
                    if (std::abs(qGray(onPanel.pixel(x, y)) - qGray(panel.rgb())) > 150) ++standing;
                }
            }
            // Integer division sets the bar: at size 16 it is 256 / 10 = 25, so at least 26 pixels
            // must stand out.
            EXPECT_GT(standing, size * size / 10) << "on " << panel.name().toStdString();
            // With the variable set, each combination is also saved at four times its size, to be
            // looked at by eye; otherwise nothing is written.
            if (const QString shots = qEnvironmentVariable("BRIMLET_TEST_SHOTS"); !shots.isEmpty())
                onPanel.scaled(size * 4, size * 4)
                    .save(shots + QStringLiteral("/tray-%1-%2.png").arg(size).arg(panel.name()));
        }
    }
}
