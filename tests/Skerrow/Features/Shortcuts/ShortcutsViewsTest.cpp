// The Shortcuts tab's views over the real services, driven by pointer events in an offscreen window.
#include "Skerrow/Features/Shortcuts/ShortcutIcons.h"
#include "Skerrow/Features/Shortcuts/ShortcutsPageModel.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Platform/DiskFiles.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// Answers hold requests from one field. With noSystemBus it is unavailable from the start; with
// denied it is available, yet every hold fails. That is the difference between the two warnings
// the tile can show.
class HeldInhibitor : public IdleInhibitor {
public:
    bool hold() override { return !refused; }
    void release() override {}
    std::optional<IdleLockRefusal> refusal() const override { return refused; }
    bool available() const override { return refused != IdleLockRefusal::noSystemBus; }
    /// Set: every hold is refused for this reason.
    std::optional<IdleLockRefusal> refused;
};

// Runs the real services and page model over a temporary home. Members are built from top to
// bottom: the page needs both services, and these need the preferences, scheduler and files
// declared above them.
class ShortcutsViewsTest : public testing::Test {
protected:
    ShortcutsViewsTest()
    {
        fs::create_directories(root + "/Projetos");
        // The engine takes ownership of the provider, so it is not deleted here.
        harness.engine().addImageProvider(QString::fromLatin1(ShortcutIcons::providerName), new ShortcutIconProvider);
        // Has to be set before show() loads QML that names shortcutsPage. The page member is
        // already built when this body runs.
        harness.engine().rootContext()->setContextProperty("shortcutsPage", &page);
        page.setShown(true);
    }

    QQuickItem* show(const char* extra = "")
    {
        // extra is spliced in behind the model binding, inside ShortcutsTab, so it has to start
        // with a semicolon, as in "; transform: ...".
        root_ = harness.show(QByteArray("import QtQuick\nimport Skerrow.Design\nimport Skerrow.Shortcuts\n"
                                        "Item { IslandEnvironment.space: true\n"
                                        "ShortcutsTab { anchors.fill: parent; model: shortcutsPage ") +
                                 extra + "} }",
                             748, 260);
        // Renders a frame so that items have their sizes and places before a test reads them.
        harness.grab();
        return root_;
    }
    /// The visible item of that name.
    QQuickItem* item(const QString& name)
    {
        // Hidden items may carry the same name, so the first visible one wins. Null means none is
        // showing, which tests also use to check that something has gone.
        const QList<QQuickItem*> found = test::allDrawn(harness.window().contentItem(), name);
        for (auto* candidate : found)
            if (candidate->isVisible()) return candidate;
        return nullptr;
    }
    QStringList shownTiles()
    {
        QStringList names;
        QQuickItem* grid = item(QStringLiteral("tileGrid"));
        if (!grid) return names;
        QList<QQuickItem*> children = grid->childItems();
        // Child order need not be the order on screen, so tiles are sorted by row and then by
        // column to read as a user would. Tiles of one row share the same y.
        std::sort(children.begin(), children.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
        for (auto* child : children)
            if (child->isVisible() && !child->objectName().isEmpty()) names << child->objectName();
        return names;
    }
    void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton)
    {
        // A failed assertion leaves just this helper; the test itself goes on after a null target.
        ASSERT_TRUE(target);
        // A fresh frame brings the geometry up to date, so the centre computed next is where the
        // item is now drawn.
        harness.grab();
        const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        // The pointer moves there first and stays after the click, so hover effects such as the
        // remove badge appear.
        QTest::mouseMove(&harness.window(), at);
        QTest::mouseClick(&harness.window(), button, {}, at);
    }
    /// A menu entry by its text, once its pop-up is up.
    QQuickItem* entryTitled(const QString& text)
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            const QList<QQuickItem*> all = test::allDrawn(harness.window().contentItem(), QString());
            for (auto* candidate : all) {
                // A menu entry has a height once its pop-up is laid out. The type check keeps out
                // labels that show the same text.
                if (candidate->isVisible() && candidate->height() > 0 && candidate->property("text") == text &&
                    candidate->inherits("QQuickMenuItem"))
                    found = candidate;
            }
            return found != nullptr;
        })) << text.toStdString();
        return found;
    }
    /// A menu entry, once its pop-up is up.
    QQuickItem* entry(const QString& name)
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            // Looked up again on each try, because the entry may not exist until the menu opens.
            // It must also be enabled, or a click on it would do nothing.
            found = item(name);
            return found && found->height() > 0 && found->isEnabled();
        })) << name.toStdString();
        return found;
    }

    TempHome home;
    const std::string root = home.path().string();
    DesignHarness harness;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    DiskFiles files;
    HeldInhibitor inhibitor;
    std::vector<std::string> opened;
    ShortcutsService shortcuts{{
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
    }};
    // The clock is a fixed base plus the scheduler's time, so it stands still unless a test
    // advances it.
    StayAwakeService stayAwake{{.defaults = defaults,
                                .scheduler = scheduler,
                                .now = [this] { return Date{1700000000} + scheduler.now(); },
                                .inhibitor = inhibitor}};
    bool mirrorOpen = false;
    ShortcutsPageModel page{{.shortcuts = shortcuts,
                             .stayAwake = stayAwake,
                             .scheduler = scheduler,
                             .mirrorOpen = [this] { return mirrorOpen; },
                             .setMirror =
                                 [this](bool open) {
                                     // The flag changes before the page is told, since the page
                                     // reads it back through the mirrorOpen hook.
                                     mirrorOpen = open;
                                     page.mirrorChanged();
                                 },
                             .reveal = [](const std::string&) {}}};
    // Null until show() has run.
    QQuickItem* root_ = nullptr;
};

}  // namespace

TEST_F(ShortcutsViewsTest, theGridShowsTheToolsTheUserTilesAndTheAddTileInOrder)
{
    shortcuts.add({root + "/Projetos"});
    ASSERT_TRUE(shortcuts.addAddress("exemplo.com", {}, true));
    ASSERT_TRUE(show());
    // Four built-in tools, the two user tiles in the order they were added, then the add tile:
    // seven in all, which still fit in one row.
    EXPECT_EQ(shownTiles(), (QStringList{"awakeTile", "mirrorTile", "prompterTile", "watchTile",
                                         "shortcutTile_Projetos", "shortcutTile_exemplo.com", "addTile"}));
    QQuickItem* footer = item(QStringLiteral("footerLine"));
    ASSERT_TRUE(footer) << "seven tiles: the hint";

    // The eighth tile takes the footer's hint away and starts the second row.
    ASSERT_TRUE(shortcuts.addAddress("outro.com", {}, true));
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("footerLine")) == nullptr; }));
    // A larger y than the first tool's means that the add tile has wrapped to the second row.
    EXPECT_TRUE(
        waitUntil([&] { return item(QStringLiteral("addTile"))->y() > item(QStringLiteral("awakeTile"))->y(); }));

    // Mirror hidden and no items: the empty state with its pill.
    page.setMirrorHidden(true);
    // Takes the front item each time round, because removing one shifts the rest and would upset a
    // loop over the list.
    shortcuts.change([](ShortcutList& list) {
        while (!list.items().empty()) list.remove(list.items().front().id);
    });
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("addPill")) != nullptr; }));
    EXPECT_EQ(item(QStringLiteral("tileGrid")), nullptr);
}

TEST_F(ShortcutsViewsTest, theStayAwakeTilesMenuSetsTheModeAndTheCupFills)
{
    ASSERT_TRUE(show());
    EXPECT_EQ(item(QStringLiteral("awakeGlyph"))->property("symbol").toString(), "cup.and.saucer");
    click(item(QStringLiteral("awakeTile")));
    click(entry(QStringLiteral("awakeTileMenu_2")));
    // Comparing with a mode computed now works because the manual clock has not moved since the
    // click.
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::hoursFrom(2, stayAwake.currentTime()));
    // The glyph follows the service through bindings, so the test waits for it before it reads the
    // symbol.
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("awakeGlyph"))->property("on").toBool(); }));
    EXPECT_EQ(item(QStringLiteral("awakeGlyph"))->property("symbol").toString(), "cup.and.saucer.fill");
}

TEST_F(ShortcutsViewsTest, theStayAwakeTileWarnsWithTheReasonWhereNoHoldCanBeHadOrTheHoldWasRefused)
{
    // Both helpers find their item anew on each call, so they read what is on screen at that
    // moment.
    const auto label = [&] { return findItem(item(QStringLiteral("awakeTile")), "tileTitle")->property("text"); };
    const auto warns = [&] { return item(QStringLiteral("awakeGlyph"))->property("warning").toBool(); };
    // No system bus: unavailable before anything is asked.
    inhibitor.refused = IdleLockRefusal::noSystemBus;
    ASSERT_TRUE(show());
    EXPECT_EQ(label().toString(), "Indisponível");
    EXPECT_TRUE(warns());
    EXPECT_EQ(page.awakeHelp(), "Indisponível · sem o barramento do sistema, o computador pode dormir");
    // Its menu offers no mode that could not hold; it says why instead.
    click(item(QStringLiteral("awakeTile")));
    QQuickItem* note = nullptr;
    // The assignment inside the condition keeps the note for the checks below. Its height shows
    // that the pop-up has been laid out.
    ASSERT_TRUE(waitUntil([&] { return (note = item(QStringLiteral("awakeTileNote"))) && note->height() > 0; }));
    EXPECT_EQ(note->property("text").toString(),
              "Ficar acordado não funciona aqui: sem o barramento do sistema, o computador pode dormir.");
    EXPECT_EQ(item(QStringLiteral("awakeTileMenu_1")), nullptr);
    // Climbs from the note to the pop-up that holds it, so the layout check covers the whole menu
    // and not just this line.
    QQuickItem* menu = note;
    while (menu && !menu->inherits("QQuickPopupItem")) menu = menu->parentItem();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(layoutFaults(menu).isEmpty()) << layoutFaults(menu).join("\n").toStdString();
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::off());
    // Closes the menu, so that the next click on the tile opens it afresh.
    QTest::keyClick(note->window(), Qt::Key_Escape);

    // A bus, but logind refuses: the chosen mode shows as refused, never as on.
    inhibitor.refused = IdleLockRefusal::denied;
    // Changing the field signals nothing, so the service has to be told to look at the inhibitor
    // again.
    stayAwake.evaluate();
    click(item(QStringLiteral("awakeTile")));
    click(entry(QStringLiteral("awakeTileMenu_1")));
    // The choice is kept although the hold failed. The tile reports the refusal separately from
    // the mode.
    EXPECT_EQ(stayAwake.mode(), StayAwakeMode::hoursFrom(1, stayAwake.currentTime()));
    EXPECT_TRUE(waitUntil([&] { return label().toString() == "Recusado"; }));
    EXPECT_TRUE(warns());
    EXPECT_FALSE(item(QStringLiteral("awakeGlyph"))->property("on").toBool());
    EXPECT_EQ(page.awakeStateName(), "Recusado · o logind recusou o bloqueio, o computador pode dormir");

    inhibitor.refused.reset();
    // Evaluating again is enough to clear the warning; the user does not have to pick the mode a
    // second time.
    stayAwake.evaluate();
    EXPECT_TRUE(waitUntil([&] { return label().toString() == "Ficar acordado"; }));
    EXPECT_FALSE(warns());
}

TEST_F(ShortcutsViewsTest, aTileOpensOnClickAndTheBadgeRemovesItInTwoClicks)
{
    shortcuts.add({root + "/Projetos"});
    ASSERT_TRUE(show());
    QQuickItem* tile = item(QStringLiteral("shortcutTile_Projetos"));
    ASSERT_TRUE(tile);
    // The click goes to the button inside the tile, and the pointer then rests on the tile, which
    // brings up the badge checked below.
    click(findItem(tile, "tileButton"));
    EXPECT_EQ(opened, std::vector<std::string>{"file://" + root + "/Projetos"});

    // The badge shows under the pointer, and two clicks remove the tile.
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("removeBadge")) != nullptr; }));
    // The first click arms the badge and the second removes the tile, so one stray click loses
    // nothing.
    click(item(QStringLiteral("removeBadge")));
    EXPECT_EQ(shortcuts.list().items().size(), 1u) << "armed only";
    click(item(QStringLiteral("removeBadge")));
    EXPECT_TRUE(shortcuts.list().items().empty());
}

TEST_F(ShortcutsViewsTest, theRightClickMenuMovesATileAndAFolderLightsUpUnderADrag)
{
    shortcuts.add({root + "/Projetos"});
    ASSERT_TRUE(shortcuts.addAddress("exemplo.com", {}, true));
    ASSERT_TRUE(show());
    click(item(QStringLiteral("shortcutTile_Projetos")), Qt::RightButton);
    ASSERT_TRUE(entry(QStringLiteral("reveal")));
    click(entry(QStringLiteral("moveRight")));
    // The folder started at index 0, so one step to the right puts it at index 1, behind the
    // address.
    EXPECT_EQ(shortcuts.list().items()[1].name, "Projetos");

    // The folder reported its frame in the island's space; a drag over it outlines it.
    QQuickItem* folder = nullptr;
    // The list has changed already, but the grid follows later. Measuring too early would give the
    // centre of the old place.
    ASSERT_TRUE(waitUntil([&] {
        folder = item(QStringLiteral("shortcutTile_Projetos"));
        return folder && folder->x() > item(QStringLiteral("shortcutTile_exemplo.com"))->x();
    }));
    // Scene coordinates are what the reported frames use, so the centre can be passed on as a drag
    // point.
    const QPointF centre = folder->mapToScene(QPointF(folder->width() / 2, folder->height() / 2));
    shortcuts.dragMoved(Point{centre.x(), centre.y()});
    EXPECT_EQ(page.dropFolderID().toStdString(), shortcuts.list().items()[1].id);
    // border is a grouped property and arrives as an object of its own, whose width is then read.
    // The outline is 2 wide while the folder is the target.
    QObject* outline = qvariant_cast<QObject*>(findItem(folder, "tileBackground")->property("border"));
    ASSERT_TRUE(outline);
    EXPECT_TRUE(waitUntil([&] { return outline->property("width").toDouble() == 2; }));
    // No point means that the drag has left.
    shortcuts.dragMoved(std::nullopt);
}

TEST_F(ShortcutsViewsTest, aFolderCarriedByItsPageIsFoundWhereItIsWhenTheDragComes)
{
    // The island widens its margins and slides pages in under a drag: the tile moves on the screen while its own
    // place in the grid stays, so only the frames measured as the drag moves find it.
    shortcuts.add({root + "/Projetos"});
    // The added Translate moves the whole tab without touching any layout.
    ASSERT_TRUE(show("; transform: Translate { objectName: \"slide\" }"));
    QQuickItem* folder = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (folder = item(QStringLiteral("shortcutTile_Projetos"))) != nullptr; }));
    QObject* slide = root_->findChild<QObject*>(QStringLiteral("slide"));
    ASSERT_TRUE(slide);
    // The tile is now drawn 300 further right while its x in the grid is unchanged. A frame stored
    // before the slide would miss the point used below.
    slide->setProperty("x", 300);
    harness.grab();
    const QPointF centre = folder->mapToScene(QPointF(folder->width() / 2, folder->height() / 2));
    shortcuts.dragMoved(Point{centre.x(), centre.y()});
    EXPECT_EQ(page.dropFolderID().toStdString(), shortcuts.list().items()[0].id);

    fs::create_directories(root + "/a");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the drop.
    std::ofstream(root + "/a/Foto.png") << "a";
    shortcuts.drop({root + "/a/Foto.png"}, Point{centre.x(), centre.y()});
    // The move finishes in the background, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return fs::exists(root + "/Projetos/Foto.png"); }))
        << "dropped into the folder, not made a tile";
    EXPECT_EQ(shortcuts.list().items().size(), 1u);
}

TEST_F(ShortcutsViewsTest, theAddMenuOffersTheReadyActions)
{
    ASSERT_TRUE(show());
    click(item(QStringLiteral("addTile")));
    // This entry opens a submenu and is found by its text; the entries inside it are found by
    // object name.
    click(entryTitled(QStringLiteral("Ação pronta")));
    click(entry(QStringLiteral("addReady_2")));
    ASSERT_EQ(shortcuts.list().items().size(), 1u);
    // The entry numbered 2 stands for this action. The tile is then looked up by the action's
    // display name.
    EXPECT_EQ(shortcuts.list().items()[0].action, "keepAwakeForever");
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("shortcutTile_Sempre acordado")) != nullptr; }));
}
