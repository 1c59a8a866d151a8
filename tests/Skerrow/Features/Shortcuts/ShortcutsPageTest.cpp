// The Shortcuts tab's model over the real shortcuts and stay-awake services, real files and a hand-moved clock.
#include "Skerrow/Features/Shortcuts/ShortcutsPageModel.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Platform/DiskFiles.h"
#include "SkerrowKit/Support/UUID.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

/// Holds whenever asked, as logind would.
class HeldInhibitor : public IdleInhibitor {
public:
    // The assignment is also the result, so a hold succeeds every time and the flag tells whether
    // the last call was a hold or a release.
    bool hold() override { return held = true; }
    void release() override { held = false; }
    bool held = false;
};

// Builds the page over real services and records what leaves it: opened links, revealed files and
// mirror calls. Members are declared in the order they depend on each other, with the page last,
// so it is built after the services it uses and destroyed before them.
class ShortcutsPageTest : public testing::Test {
protected:
    ShortcutsPageTest()
    {
        fs::create_directories(root + "/Projetos");
        fs::create_directories(root + "/a");
        writeFile(root + "/a/Foto.png", "a");
        // Tests start with the tab on screen; those about leaving it call `setShown(false)`
        // themselves.
        page.setShown(true);
    }

    // The wall clock is derived from the scheduler, so deadlines and timers move together: after
    // `advance(600)` it reads 1700000600.
    Date now() const { return start + scheduler.now(); }
    ShortcutsService& shortcuts() { return *m_shortcuts; }
    const std::vector<ShortcutItem>& items() { return m_shortcuts->list().items(); }
    /// Web tiles, one per name.
    void addSites(int count)
    {
        // The counter runs on across calls, so no address repeats: `addSites(3)` followed by
        // `addSites(7)` gives site0 to site9.
        for (int i = 0; i < count; ++i, ++m_sites)
            ASSERT_TRUE(shortcuts().addAddress("site" + std::to_string(m_sites) + ".com", {}, true));
    }
    // Looks up whatever stands at that position now. After a move or a removal the same position
    // can name another tile, so keep the id itself to follow one tile.
    QString id(std::size_t at) { return QString::fromStdString(items().at(at).id); }
    QVariant role(int row, ShortcutTilesModel::Role role) { return page.tiles()->data(page.tiles()->index(row), role); }

    TempHome home;
    const std::string root = home.path().string();
    const Date start{1700000000};
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    DiskFiles files;
    HeldInhibitor inhibitor;
    std::vector<std::string> opened;
    std::vector<std::string> revealed;
    std::vector<bool> mirrorCalls;
    bool mirrorOpen = false;
    bool prompterOpen = false;
    int m_sites = 0;
    // Held by pointer so that a test can build a fresh service over preferences it has filled
    // itself.
    std::unique_ptr<ShortcutsService> m_shortcuts = std::make_unique<ShortcutsService>(ShortcutsService::Context{
        .defaults = defaults,
        .scheduler = scheduler,
        .applications = DesktopEntries({root + "/data/applications"}),
        .files = files,
        .open =
            [this](const std::string& url) {
                opened.push_back(url);
                return true;
            },
        .launch = [](const std::string&) { return true; },
    });
    StayAwakeService stayAwake{
        {.defaults = defaults, .scheduler = scheduler, .now = [this] { return now(); }, .inhibitor = inhibitor}};
    bool watching = false;
    std::optional<std::string> watchMessage;
    ShortcutsPageModel page{{.shortcuts = *m_shortcuts,
                             .stayAwake = stayAwake,
                             .scheduler = scheduler,
                             .mirrorOpen = [this] { return mirrorOpen; },
                             .setMirror =
                                 [this](bool open) {
                                     mirrorCalls.push_back(open);
                                     mirrorOpen = open;
                                     // The flag changes before the page is told, because the page
                                     // reads it back through `mirrorOpen`.
                                     page.mirrorChanged();
                                 },
                             .reveal = [this](const std::string& path) { revealed.push_back(path); },
                             // The region watch's card shows from the begin until the test says it ended.
                             .beginWatch = [this] { watching = true; },
                             .watchShown = [this] { return watching; },
                             .watchMessage = [this] { return watchMessage; },
                             .prompterOpen = [this] { return prompterOpen; },
                             .setPrompter =
                                 [this](bool open) {
                                     prompterOpen = open;
                                     page.prompterChanged();
                                 }}};
};

}  // namespace

// Tile counts include the fixed tiles around the items. With no items there are five; at fourteen
// items the teleprompter has moved to the footer and the add tile is gone, which leaves three, so
// 14 + 3 = 17. The tiles model itself holds the items alone, hence its 14 rows.
TEST_F(ShortcutsPageTest, theGridHoldsTheToolsAndItemsAndItsFooterFollows)
{
    const std::string hint =
        "Clique abre · arraste um app, pasta ou link para cá para adicionar · botão direito remove";
    EXPECT_EQ(page.content(), "grid") << "no items, the mirror shown";
    EXPECT_EQ(page.tileCount(), 5);
    EXPECT_EQ(page.footerText().toStdString(), hint);
    EXPECT_FALSE(page.footerWarning());

    page.setMirrorHidden(true);
    // With no items, the mirror's visibility decides between the grid and the empty page.
    EXPECT_EQ(page.content(), "empty");
    page.setMirrorHidden(false);

    addSites(3);
    EXPECT_EQ(page.tileCount(), 8);
    EXPECT_EQ(page.footerText(), "") << "two rows: no hint";
    addSites(7);
    EXPECT_FALSE(page.prompterInFooter()) << "ten items";
    addSites(1);
    EXPECT_TRUE(page.prompterInFooter()) << "the eleventh moves the teleprompter below";
    addSites(3);
    EXPECT_FALSE(page.addShown()) << "fourteen: full";
    EXPECT_EQ(page.tileCount(), 17);
    EXPECT_EQ(page.tiles()->rowCount(), 14);

    // An error shows whatever the rows.
    shortcuts().drop({"javascript:alert(1)"}, std::nullopt);
    // The list is full at this point too, yet the message is the one about the refused link.
    EXPECT_EQ(page.footerText().toStdString(), ShortcutsService::linkRefused);
    EXPECT_TRUE(page.footerWarning());
}

TEST_F(ShortcutsPageTest, theStayAwakeTileSetsTheChosenModeAndChecksIt)
{
    // The menu's titles and its checks are parallel lists, so one index reads both.
    const auto checked = [&] {
        QStringList titles;
        for (int i = 0; i < page.awakeMenu().size(); ++i)
            if (page.awakeChecks().at(i).toBool()) titles << page.awakeMenu().at(i);
        return titles;
    };
    EXPECT_FALSE(page.awakeOn());
    EXPECT_EQ(page.awakeStateName(), "Desligado");
    EXPECT_EQ(checked(), QStringList());

    page.chooseAwake(2);
    // Entry 2 lasts two hours, or 7200 seconds: from 1700000000 it ends at 1700007200, which is
    // also the end written to the preferences.
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::until(now() + 7200, 2));
    EXPECT_TRUE(inhibitor.held);
    EXPECT_TRUE(page.awakeOn());
    EXPECT_EQ(page.awakeStateName(), "Ligado");
    EXPECT_EQ(checked(), QStringList{"Por 2 horas"});
    EXPECT_EQ(defaults.string(StayAwakeMode::defaultsKey), "until:1700007200:2") << "stored";

    // Chosen again later, it starts afresh instead of switching off.
    scheduler.advance(600);
    // Ten minutes on, the new end is 1700000600 + 7200 = 1700007800. The menu sets a mode and does
    // not toggle it, unlike a click on an action tile.
    page.chooseAwake(2);
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::until(now() + 7200, 2));

    // While an agent works, with none at work: checked, yet nothing held.
    page.chooseAwake(0);
    EXPECT_EQ(checked(), QStringList{"Enquanto um agente trabalha"});
    // The check follows the chosen mode, while `awakeOn` tells whether it is in force; the two
    // differ while no agent is working.
    EXPECT_FALSE(page.awakeOn());
    page.chooseAwake(5);
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::off());
    page.chooseAwake(6);
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::off()) << "no such entry";
}

// An action tile is a toggle: the first click starts its mode and the second ends it. Its glyph
// and state name are derived from the stay-awake service, so they change without any edit to the
// stored item.
TEST_F(ShortcutsPageTest, aReadyActionIsAddedOffAndItsTileSwitchesStayAwake)
{
    EXPECT_EQ(page.readyActions(), (QStringList{"Acordado 1 h", "Acordado 2 h", "Sempre acordado"}))
        << "Siri has no form here";
    page.addAction(0);
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::off()) << "adding switches nothing";
    EXPECT_EQ(role(0, ShortcutTilesModel::glyphRole), "hourglass.tophalf.filled");
    EXPECT_EQ(role(0, ShortcutTilesModel::stateNameRole), "Desligado");

    page.click(id(0));
    // One hour from the current time, 1700000000 + 3600, counted from the click and not from when
    // the tile was added.
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::until(now() + 3600, 1));
    EXPECT_EQ(role(0, ShortcutTilesModel::glyphRole), "hourglass.tophalf.filled.fill");
    EXPECT_TRUE(role(0, ShortcutTilesModel::glyphOnRole).toBool());
    EXPECT_EQ(role(0, ShortcutTilesModel::stateNameRole), "Ligado");
    page.click(id(0));
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::off());

    // The same action twice: refused with the service's message, in the footer.
    page.addAction(0);
    EXPECT_EQ(items().size(), 1u);
    EXPECT_EQ(page.footerText(), "Ação não adicionada: repetida ou lista cheia.");
    // The three ready actions have indexes 0 to 2, so 3 lies just past the end and is ignored.
    page.addAction(3);
    EXPECT_EQ(items().size(), 1u) << "no such action";
}

// The first click on a badge arms the tile, and a second one removes it if it comes before the
// arming runs out.
TEST_F(ShortcutsPageTest, theBadgeRemovesOnASecondClickWithinThreeSeconds)
{
    addSites(2);
    // Keeps the id, because row 0 belongs to the other tile once this one is removed.
    const QString first = id(0);
    page.badge(first);
    EXPECT_TRUE(role(0, ShortcutTilesModel::armedRole).toBool());
    scheduler.advance(3.1);
    EXPECT_FALSE(role(0, ShortcutTilesModel::armedRole).toBool()) << "disarmed after three seconds";

    // Armed again: a fresh three seconds, the first reset long gone.
    page.badge(first);
    scheduler.advance(2.9);
    // Armed again at 3.1 s, the tile would disarm at 6.1 s; this click comes at 6.0 s, so it
    // removes.
    page.badge(first);
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0].name, "site1.com");
    // Decoding the preferences again shows that the removal reached storage and not just the list
    // in memory.
    EXPECT_EQ(ShortcutList::decode(defaults.data(ShortcutList::storageKey)).items().size(), 1u) << "stored";
}

// The list starts as site0.com, site1.com, Projetos. A move past either end changes nothing, and
// the one real move swaps the first two, so the later checks see site1.com in row 0.
TEST_F(ShortcutsPageTest, theMenuMovesRevealsAndRemoves)
{
    addSites(2);
    shortcuts().add({root + "/Projetos"});
    page.move(id(0), -1);
    EXPECT_EQ(items()[0].name, "site0.com") << "the first stays first";
    page.move(id(0), 1);
    EXPECT_EQ(items()[1].name, "site0.com");
    page.move(id(2), 1);
    EXPECT_EQ(items()[2].name, "Projetos") << "the last stays last";

    // There, it shows its icon, or a plain folder when the desktop has no icon theme: never the warning.
    EXPECT_EQ(role(2, ShortcutTilesModel::glyphRole), "");
    // Either outcome passes, as the machine running the test may have no icon theme.
    EXPECT_TRUE(!role(2, ShortcutTilesModel::imageRole).toString().isEmpty() ||
                role(2, ShortcutTilesModel::plateSymbolRole) == "folder");
    EXPECT_FALSE(page.canReveal(id(0))) << "a link has no file";
    ASSERT_TRUE(page.canReveal(id(2)));
    page.reveal(id(2));
    EXPECT_EQ(revealed, std::vector<std::string>{root + "/Projetos"});

    // Gone: the warning glyph, no reveal, and the click says so.
    fs::remove_all(root + "/Projetos");
    // Leaving the tab and coming back makes the page look at the disk again, which is how it
    // learns that the folder is gone.
    page.setShown(false);
    page.setShown(true);
    EXPECT_EQ(role(2, ShortcutTilesModel::glyphRole), "exclamationmark.triangle");
    EXPECT_TRUE(role(2, ShortcutTilesModel::glyphWarningRole).toBool());
    EXPECT_FALSE(page.canReveal(id(2)));
    page.click(id(2));
    EXPECT_EQ(page.footerText(), "Projetos não foi encontrado. Ele foi apagado ou está num disco desconectado.");
    // The click stopped at the missing file and never reached the open callback.
    EXPECT_TRUE(opened.empty());

    // Unlike the badge, the menu's removal takes a single call. Row 0 is site1.com by now, so
    // site0.com and Projetos remain.
    page.remove(id(0));
    EXPECT_EQ(items().size(), 2u) << "at once, without arming";
}

TEST_F(ShortcutsPageTest, tilesOfKindsWithoutAFileShowTheirGlyphs)
{
    // Items written straight to the preferences skip the service's add methods, so each needs an
    // id of its own for clicks to find it.
    const auto stored = [](ShortcutItem item) {
        item.id = newUUID();
        return item;
    };
    // The list is stored before the new service is built, which then starts from it. This is how
    // an unknown action such as "teleport" gets in without passing the checks made when adding.
    defaults.set(
        ShortcutList::storageKey,
        Preferences::dataValue(
            *ShortcutList(
                 {stored({.kind = ShortcutItem::Kind::macShortcut, .name = "Foco", .shortcutName = "Foco"}),
                  stored({.kind = ShortcutItem::Kind::action, .name = "Teletransporte", .action = "teleport"}),
                  stored({.kind = ShortcutItem::Kind::address, .name = "eu", .address = "mailto:eu@exemplo.com"})})
                 .encoded()));
    m_shortcuts = std::make_unique<ShortcutsService>(ShortcutsService::Context{
        .defaults = defaults,
        .scheduler = scheduler,
        .applications = DesktopEntries({root + "/data/applications"}),
        .files = files,
        .open = [](const std::string&) { return true; },
        .launch = [](const std::string&) { return true; },
    });
    // A second page over the new service. The watch and teleprompter callbacks are left unset
    // here, so the page has to work without them.
    ShortcutsPageModel stored_page{{.shortcuts = *m_shortcuts,
                                    .stayAwake = stayAwake,
                                    .scheduler = scheduler,
                                    .mirrorOpen = [] { return false; },
                                    .setMirror = [](bool) {},
                                    .reveal = [](const std::string&) {}}};
    const auto glyph = [&](int row) {
        return stored_page.tiles()->data(stored_page.tiles()->index(row), ShortcutTilesModel::glyphRole).toString();
    };
    EXPECT_EQ(glyph(0), "square.stack.3d.up.fill");
    EXPECT_EQ(glyph(1), "questionmark.circle");
    EXPECT_EQ(glyph(2), "envelope.fill");
    stored_page.click(QString::fromStdString(m_shortcuts->list().items()[1].id));
    EXPECT_EQ(m_shortcuts->lastError(), "Ação não disponível nesta versão");
    stored_page.click(QString::fromStdString(m_shortcuts->list().items()[0].id));
    // The launch callback would report success, so this error shows that an item of this kind
    // fails without depending on it.
    EXPECT_EQ(m_shortcuts->lastError(), "Não deu para rodar o atalho \"Foco\".");
}

// A folder tile can take a drop only while the page knows its frame. The frames are dropped when a
// tool covers the grid or the tab is left, so a drag cannot hit a tile that is not on screen.
TEST_F(ShortcutsPageTest, folderFramesCountOnlyWhileTheGridShows)
{
    shortcuts().add({root + "/Projetos"});
    const QString folder = id(0);
    // The frame spans x 16 to 104 and y 16 to 101: the point 50, 50 is inside, and 200, 50 lies to
    // its right.
    page.setFolderFrame(folder, QRectF(16, 16, 88, 85));
    shortcuts().dragMoved(Point{50, 50});
    EXPECT_EQ(page.dropFolderID(), folder);
    shortcuts().dragMoved(Point{200, 50});
    EXPECT_EQ(page.dropFolderID(), "");

    // A drop on it moves the file in, with the notice and its undo in the footer.
    shortcuts().drop({root + "/a/Foto.png"}, Point{50, 50});
    EXPECT_TRUE(waitUntil([&] { return page.notice() == "Foto.png movido para Projetos"; }))
        << page.notice().toStdString();
    // The notice appears once the move is done, so the file can be checked without another wait.
    EXPECT_TRUE(fs::exists(root + "/Projetos/Foto.png"));
    page.undo();
    // The notice goes at once, while the file's way back is awaited on the next line.
    EXPECT_EQ(page.notice(), "");
    EXPECT_TRUE(waitUntil([&] { return fs::exists(root + "/a/Foto.png"); }));

    // The mirror in the grid's place: the frames go, and the drag finds no folder.
    page.openMirror();
    EXPECT_EQ(page.content(), "mirror");
    EXPECT_EQ(page.toolTitle(), "Espelho");
    shortcuts().dragMoved(Point{50, 50});
    EXPECT_EQ(page.dropFolderID(), "");
    page.setFolderFrame(folder, QRectF(16, 16, 88, 85));
    shortcuts().dragMoved(Point{51, 50});
    // The point 51, 50 would be inside the frame just given, so the empty id shows that the frame
    // was refused.
    EXPECT_EQ(page.dropFolderID(), "") << "no frames taken while a tool shows";
    page.closeTool();
    // One call for opening and one for closing: the page asked for each change exactly once.
    EXPECT_EQ(mirrorCalls, (std::vector<bool>{true, false}));

    // Leaving the tab forgets them too.
    page.setFolderFrame(folder, QRectF(16, 16, 88, 85));
    page.setShown(false);
    shortcuts().dragMoved(Point{50, 50});
    EXPECT_EQ(page.dropFolderID(), "");
}

// Several tools can be open at once and the page shows the first in a fixed order: teleprompter,
// mirror, watch, then the grid or the empty page.
TEST_F(ShortcutsPageTest, toolsTakeThePageInTheirOrderAndHidingTheMirrorClosesIt)
{
    page.beginWatch();
    EXPECT_EQ(page.content(), "watch");
    page.openMirror();
    EXPECT_EQ(page.content(), "mirror") << "the mirror goes before the watch";
    page.openPrompter();
    EXPECT_EQ(page.content(), "prompter") << "the teleprompter before both";
    EXPECT_EQ(page.toolTitle(), "Teleprompter");
    page.closeTool();
    // Closing ends only the tool in front, so the mirror opened earlier comes back into view.
    EXPECT_EQ(page.content(), "mirror");
    watching = false;  // the watch card's own stop
    // The page is told after the flag has changed, since it asks `watchShown` again at that
    // moment.
    page.watchChanged();

    page.setMirrorHidden(true);
    EXPECT_FALSE(mirrorOpen) << "hiding the mirror closes it";
    // With the mirror closed, the watch over and no items, nothing is left to show.
    EXPECT_EQ(page.content(), "empty");
    page.setMirrorHidden(false);
    EXPECT_FALSE(mirrorOpen) << "showing it again opens nothing";

    // Leaving the tab ends the tools' panels.
    page.openPrompter();
    page.setShown(false);
    page.setShown(true);
    // The teleprompter was closed on leaving, so coming back shows the grid and not the tool.
    EXPECT_EQ(page.content(), "grid");

    // The watch's card leaves when the watch ends, and its notice takes the footer.
    page.beginWatch();
    EXPECT_EQ(page.content(), "watch");
    page.setShown(false);
    page.setShown(true);
    EXPECT_EQ(page.content(), "watch") << "the watch follows its own phase, not the tab";
    watching = false;
    watchMessage = "Não achei uma janela sob o trecho. Tente de novo sobre uma janela de app.";
    page.watchChanged();
    EXPECT_EQ(page.content(), "grid");
    // A grid without items would normally show the usage hint here; the watch's message takes
    // precedence over it.
    EXPECT_EQ(page.footerText().toStdString(), *watchMessage);
    EXPECT_TRUE(page.footerWarning());
}
