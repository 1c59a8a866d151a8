/*
 * Exercises the first-open checklist on its model alone, in the running application's window, and
 * with a hotkey another program holds. The model tests flip a row's switch, then read the rows
 * back along with the preferences and the island, which must agree. A change written straight to
 * the preferences reaches the island only through applyPreferences(), so those tests call it
 * before reading the rows. The on-screen tests click the drawn items and wait, because drawing and
 * window changes come later than the click.
 */
#include "Skerrow/Agents/ClaudeHookService.h"
#include "Skerrow/Agents/SessionsService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Settings/FirstOpenCardModel.h"
#include "Skerrow/Settings/OnboardingModel.h"
#include "Skerrow/Shell/IslandFaceFeed.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/Skerrow/Island/TestIsland.h"
#include "tests/Skerrow/Shell/LaunchedApp.h"
#include "tests/support/DrawnItems.h"
#include "tests/support/FakeKeyGrabs.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/TestSupport.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace skerrow;

namespace {

// Keeps the order of the rows, so a comparison with its result checks their sequence as well as
// which ones are there.
QStringList listed(const FirstOpenCardModel& card)
{
    QStringList items;
    for (const QVariant& row : card.rows()) items.append(row.toMap().value("item").toString());
    return items;
}

// A missing row is recorded as a failure and gives an empty map, whose values read as false or
// empty. A check such as EXPECT_FALSE on "on" would pass by itself, but the test still fails.
QVariantMap row(const FirstOpenCardModel& card, const QString& item)
{
    for (const QVariant& row : card.rows()) {
        if (row.toMap().value("item") == item) return row.toMap();
    }
    ADD_FAILURE() << "no row " << item.toStdString();
    return {};
}

}  // namespace

/// The checklist's model on the real island and walkthrough model, with the test's clock.
class FirstOpenCardTest : public test::IslandGraphTest {
protected:
    // The island is already built here, since members are initialised before the constructor's
    // body runs. The services start before the first open is decided, the same order as in the
    // hotkey test below.
    FirstOpenCardTest()
    {
        island.graph->startServices();
        island->decideFirstOpen(true);
    }

    // Asks the services again on each call, yet what a flip leaves behind, such as a changed
    // caption, is still there at the next one. The callback counts the requests to show the
    // modules.
    FirstOpenCardModel& card()
    {
        return island.services().firstOpenCard([this] { ++modulesOpened; });
    }

    // Built from the preferences, notifications and scheduler of the base fixture, which are made
    // before it and outlive it.
    test::TestIsland island{std::make_unique<ServiceGraph>(test::graphContext(preferences, notifications, scheduler))};
    int modulesOpened = 0;
};

TEST_F(FirstOpenCardTest, theRowsFollowTheModulesAndAskIsNeverListedHere)
{
    EXPECT_EQ(listed(card()), (QStringList{"music", "agenda", "agents", "tray", "usage", "notes", "timer"}));
    // The row called "music" follows the module key "media". Two modules off take two rows away,
    // from seven to five, and the others keep their order.
    preferences.apply({{"module.media", false}, {"module.agents", false}});
    island->applyPreferences();
    EXPECT_EQ(listed(card()), (QStringList{"agenda", "tray", "usage", "notes", "timer"}));
}

TEST_F(FirstOpenCardTest, theTabAndModuleSwitchesWriteThePreferencesAndTheLastTabStays)
{
    // A tab switch acts on the island at once: the layout and the row are read with no
    // applyPreferences() between.
    card().flip("tray", false);
    EXPECT_FALSE(island->tabLayout().isVisible(IslandTab::tray));
    EXPECT_FALSE(row(card(), "tray").value("on").toBool());
    // The stored value is a list of names, so the tab is searched for in it. A key that was never
    // written reads as empty text and fails the check.
    EXPECT_NE(preferences.string("hiddenTabs").value_or("").find("tray"), std::string::npos);

    // A module switch only writes its preference; the row still needs the island to take the
    // modules over, hence the call before it is read.
    card().flip("timer", false);
    EXPECT_EQ(preferences.boolean("module.timer"), false);
    island->applyPreferences();
    EXPECT_FALSE(row(card(), "timer").value("on").toBool()) << "once the island's modules follow";

    // With every other tab hidden, the tray cannot go too.
    preferences.set("hiddenTabs", std::string("home,clipboard,sessions,usage,timer,shortcuts,mirror,ask"));
    island->applyPreferences();
    // Sets the starting point: the tray is on and is the one tab left. Turning it off is then
    // refused, and both the tab list and the row stay as they were.
    card().flip("tray", true);
    ASSERT_EQ(island->visibleTabNames(), QStringList{"tray"});
    card().flip("tray", false);
    EXPECT_EQ(island->visibleTabNames(), QStringList{"tray"});
    EXPECT_TRUE(row(card(), "tray").value("on").toBool());
}

TEST_F(FirstOpenCardTest, theAgentsSwitchOnlySaysWhereAndGoesToTheSessionsTab)
{
    // The switch acts as a signpost: it moves the island to another tab and changes the row's
    // caption, while "on" stays false.
    card().flip("agents", true);
    EXPECT_EQ(island->tab(), IslandTab::sessions);
    EXPECT_EQ(row(card(), "agents").value("caption"),
              "Não liga daqui: conecte na aba Agentes, onde você vê o que muda.");
    EXPECT_FALSE(row(card(), "agents").value("on").toBool()) << "nothing is installed from here";
    EXPECT_FALSE(island.services().claudeHooks().hooksInstalled());

    // Shown again, the card has forgotten; with the Sessions tab hidden the first visible tab is taken.
    card().appeared();
    EXPECT_EQ(row(card(), "agents").value("caption"), "Sessões do Claude Code");
    // Leaves the Sessions tab before hiding it. Flipping to false leads to a tab just as true
    // does, so the value passed makes no difference to the journey.
    island->setTab(IslandTab::home);
    island->setTabVisible(IslandTab::sessions, false);
    card().flip("agents", false);
    EXPECT_EQ(island->tab(), island->tabLayout().visible().front());
}

TEST_F(FirstOpenCardTest, musicWithNoPlayerRunningAsksNothingAndItsRowSaysWhy)
{
    // No player runs in this fixture, so there is nobody to ask for permission. The row carries
    // the reason as a caption with its warning flag set.
    card().flip("music", true);
    EXPECT_EQ(row(card(), "music").value("caption"), "Abra um player e toque de novo.");
    EXPECT_TRUE(row(card(), "music").value("warning").toBool());
    EXPECT_FALSE(row(card(), "music").value("on").toBool()) << "the switch springs back";
    card().flip("music", false);
    EXPECT_EQ(row(card(), "music").value("caption"), "Abra um player e toque de novo.")
        << "turning it off does nothing";
}

TEST_F(FirstOpenCardTest, theNotesSwitchChoosesTheHomeWidgetOnceForEachChange)
{
    // Read rather than assumed, so the test holds whichever way the widget starts. If it starts
    // on, flip(true) must store nothing and flip(false) must turn it off.
    const bool before = row(card(), "notes").value("on").toBool();
    card().flip("notes", before);
    EXPECT_EQ(preferences.object("homeCustomized"), std::nullopt) << "no change, nothing stored";
    card().flip("notes", !before);
    EXPECT_EQ(row(card(), "notes").value("on").toBool(), !before);
    // The walkthrough's own widget choice shows the same change, so the two ways of choosing
    // cannot disagree.
    EXPECT_EQ(island.services().onboarding().widgets().isOn(HomeWidget::notes), !before);
    EXPECT_EQ(preferences.boolean("homeCustomized"), true);
}

TEST_F(FirstOpenCardTest, theButtonsEndTheCardWithTheirOwnStatus)
{
    card().showModules();
    EXPECT_EQ(modulesOpened, 1);
    // false ends the card as "dismissed", true as "completed". Reopening in between puts the
    // status back to "pending", so the second ending starts from a card that is showing again.
    card().finish(false);
    EXPECT_EQ(preferences.string("firstOpenStatus"), "dismissed");
    island->reopenFirstOpen();
    EXPECT_EQ(island->firstOpenStatus(), "pending");
    card().finish(true);
    EXPECT_EQ(preferences.string("firstOpenStatus"), "completed");
    EXPECT_FALSE(island->firstOpen().isVisible());
}

/// The card in the running application's open island.
class FirstOpenCardOnScreenTest : public test::LaunchedApp {
protected:
    bool newUser() const override { return true; }
    /// The first visible item of that name.
    QQuickItem* item(const QString& name)
    {
        // Several drawn items can share a name, and hidden ones are passed over. With none visible
        // the result is null, which lets waitUntil() poll for an item still to come.
        for (QQuickItem* found : test::allDrawn(panel().contentItem(), name)) {
            if (found->isVisible()) return found;
        }
        return nullptr;
    }

    // Presses the middle of the item, turned into window coordinates: for one 40 by 20 that is its
    // point (20, 10). The target is dereferenced, so it has to be on screen already.
    void click(QQuickItem* target)
    {
        QTest::mouseClick(&panel(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
};

TEST_F(FirstOpenCardOnScreenTest, aNewUserFindsTheChecklistOnHomeAndPressesPronto)
{
    ASSERT_TRUE(test::waitUntil([&] { return model().firstOpenStatus() == "pending"; }));
    model().intent().open();
    ASSERT_TRUE(test::waitUntil([&] { return model().contentVisible() && item("firstOpenDone") != nullptr; }));
    EXPECT_NE(item("firstOpenRow_timer"), nullptr);
    EXPECT_EQ(item("firstOpenRow_ask"), nullptr);

    QQuickItem* tray = item("firstOpenRow_tray");
    ASSERT_NE(tray, nullptr);
    // Looked up under the tray's row, because "switch" is a name inside a row and not the name of
    // one row's switch.
    click(tray->findChild<QQuickItem*>("switch"));
    ASSERT_TRUE(test::waitUntil([&] { return !model().tabLayout().isVisible(IslandTab::tray); }));

    // "Mais em Preferências" opens the settings on their modules and leaves the card where it is.
    click(item("firstOpenMore"));
    ASSERT_TRUE(
        test::waitUntil([&] { return delegate->preferencesWindow() && delegate->preferencesWindow()->isVisible(); }));
    const auto* settings = delegate->preferencesWindow()->rootObject()->property("settings").value<QObject*>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->property("section").toString(), "modules");
    EXPECT_EQ(model().firstOpenStatus(), "pending");
    // The offscreen screen has no room for the window below the open island, which makes way for its top.
    EXPECT_FALSE(model().expanded());
    model().intent().open();
    ASSERT_TRUE(test::waitUntil([&] { return model().contentVisible() && item("firstOpenDone") != nullptr; }));

    click(item("firstOpenDone"));
    // The model's status is waited for, then the stored one is read, so the choice is known to
    // outlast this run.
    ASSERT_TRUE(test::waitUntil([&] { return model().firstOpenStatus() == "completed"; }));
    EXPECT_EQ(preferences.preferences().string("firstOpenStatus"), "completed");
    ASSERT_TRUE(test::waitUntil([&] { return item("nowView") != nullptr; })) << "Home's content takes its place";
}

TEST_F(FirstOpenCardOnScreenTest, theAgendaSwitchTurnsOnWhenACalendarFolderIsChosenWhileTheCardShows)
{
    ASSERT_TRUE(test::waitUntil([&] { return model().firstOpenStatus() == "pending"; }));
    model().intent().open();
    ASSERT_TRUE(test::waitUntil([&] { return model().contentVisible() && item("firstOpenRow_agenda") != nullptr; }));
    // Finds the row afresh on each call and reads its current data, so no pointer is kept to an
    // item that a change of the rows may have replaced.
    const auto agendaOn = [&] {
        return item("firstOpenRow_agenda")->property("modelData").toMap().value("on").toBool();
    };
    EXPECT_FALSE(agendaOn());

    // A folder chosen elsewhere (the calendar card, the walkthrough) while the card stays on screen.
    const std::filesystem::path root = home.path() / "agendas";
    // The chosen root has a folder for each calendar, with the calendar's name in its displayname
    // file.
    std::filesystem::create_directories(root / "trabalho");
    test::writeFile(root / "trabalho" / "displayname", "Trabalho\n");
    preferences.preferences().set(CalendarService::folderKey, root.string());
    // The spy is in place before allow(), so a reload that comes at once is counted too. Only
    // after the reading is done and access granted is the switch expected to follow.
    QSignalSpy read(&services->calendar(), &CalendarService::reloaded);
    services->calendar().allow();
    ASSERT_TRUE(test::waitUntil([&] { return read.count() > 0; }));
    ASSERT_EQ(services->calendar().access(), EventAccess::granted);
    EXPECT_TRUE(test::waitUntil(agendaOn)) << "the switch follows without the island reopening";
}

/// A returning user's running application: the card is not offered until the settings bring it back.
class FirstOpenCardBroughtBackTest : public FirstOpenCardOnScreenTest {
protected:
    void SetUp() override
    {
        // Stored before the application launches, so the launch finds it. newUser() is still true
        // here by inheritance: the stored status is what keeps the card away.
        preferences.preferences().set("firstOpenStatus", std::string("dismissed"));
        FirstOpenCardOnScreenTest::SetUp();
    }
};

TEST_F(FirstOpenCardBroughtBackTest, theSettingsShowItAgainOnAnOpenHome)
{
    EXPECT_EQ(model().pages()->firstOpen(), nullptr) << "made only once the card is to show";
    model().setTab(IslandTab::tray);
    notifications.showFirstOpen();
    // The status, the page and the tab are read with no wait, as all three change before
    // showFirstOpen() returns. Only the drawing has to be waited for.
    EXPECT_EQ(preferences.preferences().string("firstOpenStatus"), "pending");
    EXPECT_NE(model().pages()->firstOpen(), nullptr);
    EXPECT_EQ(model().tab(), IslandTab::home);
    ASSERT_TRUE(test::waitUntil([&] { return model().contentVisible() && item("firstOpenNotNow") != nullptr; }));
    click(item("firstOpenNotNow"));
    ASSERT_TRUE(test::waitUntil([&] { return model().firstOpenStatus() == "dismissed"; }));
    EXPECT_EQ(preferences.preferences().string("firstOpenStatus"), "dismissed");
}

// The island's key held by another program leaves a keyboard user no way in: the checklist and the closed island
// say which key and where to choose another, before anyone looks on stderr or on Geral.
class FirstOpenKeysTest : public test::IslandGraphTest {};

TEST_F(FirstOpenKeysTest, aHotkeyAnotherProgramHoldsIsToldWhereTheUserLooksFirst)
{
    auto grabs = std::make_shared<test::FakeKeyGrabs>();
    grabs->heldByOthers = {"control+option+49"};
    // The grabs go into the context before the graph is built from it. The test keeps its own
    // island, since the conflict must be there when the services start.
    ServiceGraph::Context context = test::graphContext(preferences, notifications, scheduler);
    context.keys.grabs = grabs;
    test::TestIsland island{std::make_unique<ServiceGraph>(std::move(context))};
    island.graph->startServices();
    island->decideFirstOpen(true);
    QStringList opened;
    island.services().openPreferencesSection = [&opened](const QString& section) { opened << section; };
    FirstOpenCardModel& card = island.services().firstOpenCard([] {});
    // The face and the card are both made after the services started, so each must report a
    // conflict that was found before it existed.
    IslandFace face(preferences, nullptr);
    feedFace(face, island.services());

    const QString note = "O atalho Ctrl+Alt+Espaço (Abrir e fechar a ilha) já é de outro programa. Escolha outro em "
                         "Preferências › Geral.";
    EXPECT_EQ(card.keysNote(), note);
    EXPECT_EQ(card.keysBrief(), "Ctrl+Alt+Espaço já é de outro programa") << "the card's header has room for no more";
    EXPECT_EQ(face.keysHelp(), note);
    EXPECT_EQ(test::takeWarnings().size(), 1) << "stderr has it too";
    // Leads to the section the note names: "general" is the page shown as Geral.
    card.pickKeys();
    EXPECT_EQ(opened, QStringList{"general"});

    // Another one chosen and taken: both say nothing more.
    QSignalSpy changed(&card, &FirstOpenChecklist::changed);
    // This combination is not in heldByOthers, so it can be taken. The new value counts only once
    // applyPreferences() has passed it on.
    preferences.set("hotkey.toggleIsland", "option+16");
    island.services().applyPreferences();
    EXPECT_TRUE(card.keysNote().isEmpty());
    EXPECT_TRUE(card.keysBrief().isEmpty());
    EXPECT_TRUE(face.keysHelp().isEmpty());
    // At least one: the notes must be announced as changed, but how many times is left open.
    EXPECT_GE(changed.count(), 1);
}
