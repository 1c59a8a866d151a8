/*
 * Drives an island model through tab choices, file drags, drops, module switches and keep-open
 * holds, then reads back its tab, drop zone and open state. Time moves only when a test advances
 * the manual scheduler, so a check can fall before, during or after a delay. A drag is played as
 * dragTargetChanged(true), dragMoved, perhaps drop, then dragTargetChanged(false). What a drop
 * accepted is read from the log of the island category, since the count of files shows there.
 */
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Shell/ServiceGraph.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/support/CategoryLog.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLoggingCategory>
#include <QUrl>

#include "tests/Skerrow/Island/TestIsland.h"

#include <filesystem>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

class IslandModelChromeTest : public test::IslandGraphTest {
protected:
    // Turns on debug messages for the category that the drop test reads back through CategoryLog.
    IslandModelChromeTest() { QLoggingCategory::setFilterRules("com.vardel.brimlet.island.debug=true"); }
    // Filter rules belong to the whole process, so the debug rule is replaced here before other
    // fixtures run.
    ~IslandModelChromeTest() override { QLoggingCategory::setFilterRules({}); }

    // Writes the file before building its URL, so a drop that looks for it on disk finds it. Two
    // files need two names, as the same name gives the same path.
    QUrl file(const std::string& name)
    {
        const fs::path path = home.path() / name;
        test::writeFile(path, "x");
        return QUrl::fromLocalFile(QString::fromStdString(path.string()));
    }

    // Returns every drop line since the log was made, not just the latest, so callers compare its
    // size with a count taken earlier.
    std::vector<std::string> drops(const test::CategoryLog& log) const
    {
        std::vector<std::string> lines;
        for (const auto& line : log.lines()) {
            if (line.starts_with("drop")) lines.push_back(line);
        }
        return lines;
    }
};

}  // namespace

TEST_F(IslandModelChromeTest, selectingATabRecordsTheDirectionOfTheMove)
{
    const auto model = startedIsland();
    EXPECT_EQ(model->visibleTabNames(),
              (QStringList{"home", "tray", "clipboard", "sessions", "usage", "timer", "shortcuts"}));
    // The steps share one model, so each direction is relative to the tab the step before left
    // selected.
    struct Step {
        const char* tab;
        IslandTab current;
        int direction;
    };
    // By position, usage is 4 and tray is 1, so going from usage to tray gives -1. Choosing tray
    // again gives 1: only a move to an earlier tab counts as backwards. The unknown name keeps
    // both Home and the -1, where choosing Home again would have given 1, so it is ignored
    // altogether.
    const Step steps[] = {
        {"usage", IslandTab::usage, 1},    {"tray", IslandTab::tray, -1},
        {"tray", IslandTab::tray, 1},      {"agenda", IslandTab::home, -1},  // Agenda opens Home
        {"nonsense", IslandTab::home, -1},
    };
    for (const auto& step : steps) {
        model->selectTab(step.tab);
        EXPECT_EQ(model->tab(), step.current) << step.tab;
        EXPECT_EQ(model->tabDirection(), step.direction) << step.tab;
    }
    // The last step left the model on Home, so edit mode starts there and the move to timer is a
    // real departure.
    model->setEditingHome(true);
    model->selectTab("timer");
    EXPECT_FALSE(model->editingHome()) << "leaving Home ends its edit mode";
}

TEST_F(IslandModelChromeTest, aDragOverTheOpenIslandTracksTheZoneUnderThePointer)
{
    const auto model = startedIsland();
    open(*model);
    // The drag itself brings the tray forward; no tab is selected here.
    model->dragTargetChanged(true);
    EXPECT_TRUE(model->dropTargeted());
    EXPECT_EQ(model->tab(), IslandTab::tray);
    // 300 is the middle of the 600 passed as the last argument and falls in archive. Positions
    // near or past an end keep the outer zone: 10 still gives tray, and 700 still gives compress.
    const std::pair<double, QString> moves[] = {
        {28, "tray"}, {10, "tray"}, {300, "archive"}, {571, "compress"}, {700, "compress"}};
    for (const auto& [x, zone] : moves) {
        model->dragMoved(x, 100, 600);
        EXPECT_EQ(model->hoverZoneName(), zone) << x;
    }
    model->dragTargetChanged(false);
    EXPECT_FALSE(model->dropTargeted());
    EXPECT_EQ(model->hoverZoneName(), "") << "a drag that leaves clears the zone at once";

    // On Shortcuts the grid takes the drop: no zones.
    model->selectTab("shortcuts");
    model->dragTargetChanged(true);
    // The same position gave archive above, so the empty name here comes from the tab and not from
    // the pointer.
    model->dragMoved(300, 100, 600);
    EXPECT_EQ(model->tab(), IslandTab::shortcuts);
    EXPECT_EQ(model->hoverZoneName(), "");
}

TEST_F(IslandModelChromeTest, aDragOverTheClosedIslandOpensItOnTheTray)
{
    const auto model = startedIsland();
    model->dragTargetChanged(true);
    model->dragMoved(100, 10, 200);
    EXPECT_EQ(model->hoverZoneName(), "") << "no zones on the closed island";
    // The drag opens the closed island after a delay, which one second covers.
    scheduler->advance(1);
    EXPECT_TRUE(model->expanded());
    EXPECT_EQ(model->tab(), IslandTab::tray);

    preferences.set("module.tray", false);
    model.services().applyPreferences();
    // The first drag was never ended, so this repeats true; with the module off the target must
    // still read false.
    model->dragTargetChanged(true);
    EXPECT_FALSE(model->dropTargeted()) << "without the tray nothing takes the files";
}

TEST_F(IslandModelChromeTest, aDragThatComesAsTheIslandClosesOpensItOnTheTrayStill)
{
    // The close's end puts the island back on its opening tab; a drag that came in just before still opens on
    // the tray.
    const auto model = startedIsland();
    open(*model);
    model->selectTab("timer");
    model->hoverChanged(false);
    // Advances in steps of 0.01 s, for at most 3 s, and stops at the first one that finds the
    // island closed. That pins the start of the close to within 0.01 s, which the wait of 0.45 s
    // below relies on.
    for (int step = 0; step < 300 && model->expanded(); ++step) scheduler->advance(0.01);
    ASSERT_FALSE(model->expanded());
    scheduler->advance(0.45);
    // expanded() falls as the close begins, while panelOpen() stays true until it has ended. The
    // drag has to arrive between the two.
    ASSERT_TRUE(model->panelOpen()) << "still closing";
    model->dragTargetChanged(true);
    // Long enough for both the end of the old close, which resets the tab, and the opening the
    // drag asked for.
    scheduler->advance(2);
    EXPECT_TRUE(model->expanded());
    EXPECT_EQ(model->tab(), IslandTab::tray);
}

TEST_F(IslandModelChromeTest, onlyExistingLocalFilesAreDropped)
{
    test::CategoryLog log("com.vardel.brimlet.island");
    const auto model = startedIsland();
    open(*model);
    const fs::path folder = home.path() / "pasta";
    fs::create_directories(folder);
    // The path is never created, so the URL is local and well formed but leads nowhere.
    const QUrl missing = QUrl::fromLocalFile(QString::fromStdString((home.path() / "sumiu.txt").string()));
    // All thousand files are written to disk, so a count below 1000 would mean a limit on the drop
    // and not missing files.
    QList<QUrl> many;
    for (int i = 0; i < 1000; ++i) many << file("arquivo-" + std::to_string(i));

    struct Case {
        const char* what;
        QList<QUrl> urls;
        const char* logged;
    };
    // In the second case the web address and the missing file fall away and the folder stays,
    // hence files=1: a folder counts as one item. The line holds only the zone and a count, so the
    // line break in a name cannot split it.
    const Case cases[] = {
        {"two files", {file("a.txt"), file("b.png")}, "drop zone=tray files=2"},
        {"a web address, a missing file and a folder",
         {QUrl("https://example.org/a.txt"), missing, QUrl::fromLocalFile(QString::fromStdString(folder.string()))},
         "drop zone=tray files=1"},
        {"a name with a line break", {file("linha\nquebrada.txt")}, "drop zone=tray files=1"},
        {"a thousand files", many, "drop zone=tray files=1000"},
        {"nothing usable", {QUrl("https://example.org/"), missing}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log keeps the lines of earlier cases, so each case measures only what it adds.
        const auto before = drops(log).size();
        model->dragTargetChanged(true);
        model->dragMoved(100, 100, 780);
        model->drop(c.urls);
        model->dragTargetChanged(false);
        EXPECT_EQ(model->hoverZoneName(), "");
        EXPECT_FALSE(model->dropTargeted());
        const auto lines = drops(log);
        if (c.logged) {
            // Stops the test unless exactly one line was added; otherwise back() could be the line
            // of an earlier case.
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_EQ(lines.back(), c.logged);
        } else {
            EXPECT_EQ(lines.size(), before) << "an empty drop changes nothing";
        }
    }
}

TEST_F(IslandModelChromeTest, aDropLeavesTheIslandOpenWhileThePointerRestsOnIt)
{
    // The view's hover is heard in whenever it comes: during the drag, well after its end (a loaded machine),
    // or not at all; only where the pointer is when the drag ends decides.
    const auto model = startedIsland();
    bool pointerThere = true;
    // Stands in for the view's answer about the pointer, so each case can set it apart from the
    // hover events it sends.
    model->pointerOnIsland = [&] { return pointerThere; };
    bool closed = false;
    // Latches any close, so an island that closed and opened again within a case is still caught.
    QObject::connect(&*model, &IslandModel::expandedChanged, [&](bool open) { closed = closed || !open; });
    struct Case {
        const char* what;
        bool hoverDuringDrag;
        bool hoverAfterDrop;
        bool dropped;
        bool pointerThere;
        bool staysOpen;
    };
    // In every row staysOpen equals pointerThere, whatever the hover columns say.
    const Case cases[] = {
        {"hover heard during the drag", true, false, true, true, true},
        {"hover heard after the drop", false, true, true, true, true},
        {"no hover heard", false, false, true, true, true},
        {"hover heard during the drag, pointer gone at the drop", true, false, true, false, false},
        {"no hover heard, pointer gone at the drop", false, false, true, false, false},
        {"the drag left the island", true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->dragTargetChanged(true);
        model->dragMoved(100, 100, 780);
        scheduler->advance(1);
        ASSERT_TRUE(model->expanded());
        // Cleared once the drag has opened the island, so only a close caused by the rest of the
        // case counts.
        closed = false;
        if (c.hoverDuringDrag) model->hoverChanged(true);
        // Has to be set before the drag ends, as that is when the position decides.
        pointerThere = c.pointerThere;
        if (c.dropped) model->drop({file("foto.png")});
        model->dragTargetChanged(false);
        // Puts the late hover half a second after the drop; the two seconds that follow give any
        // pending close time to happen.
        scheduler->advance(0.5);
        if (c.hoverAfterDrop) model->hoverChanged(true);
        scheduler->advance(2);
        EXPECT_EQ(closed, !c.staysOpen);
        EXPECT_EQ(model->expanded(), c.staysOpen);
        if (c.staysOpen) {
            // A case without a hover event may leave the model not hovering, so an enter is sent
            // first to make the leave a real change.
            if (!model->hovering()) model->hoverChanged(true);
            model->hoverChanged(false);
            scheduler->advance(2);
            EXPECT_FALSE(model->expanded()) << "leaving afterwards closes it";
        }
        // Ends any hover the case left behind and lets the island settle before the next case
        // starts.
        model->hoverChanged(false);
        scheduler->advance(5);
    }
}

TEST_F(IslandModelChromeTest, theAssistantAndTheTrayFollowTheirModules)
{
    const auto model = startedIsland();
    EXPECT_TRUE(model->askEnabled());
    EXPECT_TRUE(model->trayEnabled());
    preferences.set("askIslandEnabled", false);
    preferences.set("module.tray", false);
    // The flags and the tab list are checked after this pass, which hands the changed preferences
    // to the services.
    model.services().applyPreferences();
    EXPECT_FALSE(model->askEnabled());
    EXPECT_FALSE(model->trayEnabled());
    EXPECT_FALSE(model->visibleTabNames().contains("tray"));
}

TEST_F(IslandModelChromeTest, pagesCanHoldCloseAndAskForTheKeyboard)
{
    const auto model = startedIsland();
    std::vector<bool> keyboard;
    model->onKeyboardFocus = [&](bool wanted) { keyboard.push_back(wanted); };
    model->requestKeyboard(true);
    model->requestKeyboard(false);
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));

    // A hold can be refused: on a closed island keepOpen() gives back an empty handle, so a caller
    // has to test it.
    EXPECT_FALSE(model->keepOpen()) << "a closed island is not opened by a hold";
    EXPECT_FALSE(model->expanded());
    open(*model);
    auto hold = model->keepOpen();
    auto second = model->keepOpen();
    ASSERT_TRUE(hold && second);
    // An enter followed by a leave would normally start the close, which the holds must stop.
    model->hoverChanged(true);
    model->hoverChanged(false);
    scheduler->advance(2);
    model->clickedOutside();
    EXPECT_TRUE(model->expanded()) << "held: neither leaving nor a click elsewhere closes";
    hold.reset();
    scheduler->advance(2);
    EXPECT_TRUE(model->expanded()) << "the second hold still holds";
    // No new leave is sent after the release; the model remembers that the pointer has gone and
    // closes by itself.
    second.reset();
    scheduler->advance(2);
    EXPECT_FALSE(model->expanded()) << "the last release closes the island the pointer left";

    open(*model);
    // Pinned first, to show that a close asked for by a page overrides the pin and clears it.
    model->togglePin();
    EXPECT_TRUE(model->pinned());
    model->closeFromPage();
    scheduler->advance(1);
    EXPECT_FALSE(model->expanded());
    EXPECT_FALSE(model->pinned());
}
