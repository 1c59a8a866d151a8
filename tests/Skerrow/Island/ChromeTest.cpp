/*
 * Tests the island's QML, closed, open and warming up, by loading its items in a DesignHarness
 * window with a FakeIslandModel as the context property `fake`. Input goes in as real mouse and
 * drag events; what comes out is read from named items and from the calls the fake records.
 * Changes made with the model's set() reach the QML through its bindings, so instant effects are
 * checked at once and animated ones with waitUntil. The warm-up tests instead watch an item go
 * through its looks until it reports that it is done.
 */
#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandWarmUpFace.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/Skerrow/Island/FakeIslandModel.h"
#include "tests/support/AnimationClock.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QQmlContext>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The QML modules are linked statically. Without these imports the linker may leave the plugins
// out, and the QML engine would not find the modules.
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_HomePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;
using test::FakeIslandModel;

namespace {

/// The item of that name anywhere under `root` in the item tree (delegates included); fails the test when none is.
QQuickItem* findItem(QQuickItem* root, const char* name)
{
    QQuickItem* found = test::findDrawn(root, name);
    if (!found) ADD_FAILURE() << "no item named " << name;
    return found;
}

/// What the test QML imports: the island's module.
const QByteArray imports = "import QtQuick\nimport Skerrow.Island\n";

// Views go through show(), which gives them the fake as `model`. Items that take separate
// properties, such as TabPill or Lens, are shown straight through the harness.
class ChromeTest : public testing::Test {
protected:
    // The name has to exist before any QML is loaded, as the bindings look it up while the item is
    // made.
    ChromeTest() { harness.engine().rootContext()->setContextProperty("fake", &model); }

    /// The QML of one item built on the fake model, shown in a window of the open island's size.
    QQuickItem* show(const QByteArray& type, const QByteArray& extra = {}, int width = 780, int height = 300)
    {
        // show("OpenIsland", "rehearsing: true") thus loads `OpenIsland { model: fake; rehearsing:
        // true }` after the imports.
        return harness.show(imports + type + " { model: fake; " + extra + " }", width, height);
    }

    // Maps a point of the item to window coordinates, rounded to whole pixels. A null offset means
    // the centre, so the exact corner (0, 0) cannot be asked for: on a pill of 166 × 32 it gives
    // (83, 16).
    QPoint centreOf(QQuickItem* item, QPointF offset = {}) const
    {
        const QPointF local = offset.isNull() ? QPointF(item->width() / 2, item->height() / 2) : offset;
        return item->mapToScene(local).toPoint();
    }

    /// Lays out what changed since the last frame, so that items stand where the next frame draws them.
    static void polish(QQuickItem* item)
    {
        // Goes down the whole tree, the parent before its children.
        item->ensurePolished();
        for (QQuickItem* child : item->childItems()) polish(child);
    }

    void click(QQuickItem* item, QPointF at = {})
    {
        // Without this, an item that a model change has just moved would still be mapped to its
        // old place and the click would miss it. The whole window is laid out, since the move may
        // come from any ancestor or sibling.
        polish(harness.window().contentItem());
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centreOf(item, at));
        QCoreApplication::processEvents();
    }

    /// The strip's pill at its own size, in a window with room beyond its end.
    QQuickItem* showPill()
    {
        // The wrapping Item takes the window's size instead of the pill. Selection makes a full
        // circle: the pill's signal calls the model's selectTab, and the new `fake.tab` comes back
        // through `selected`. The width of 260 leaves room to drag past the pill's end at 166.
        QQuickItem* root = harness.show(imports + "Item { TabPill { objectName: \"pill\"; tabs: fake.tabs; "
                                                  "selected: fake.tab; onSelect: tab => fake.selectTab(tab) } }",
                                        260, 32);
        return root ? findItem(root, "pill") : nullptr;
    }

    test::TempHome home;
    // Outlives the views, which read it to their end.
    FakeIslandModel model;
    // Declared last and so destroyed first, while the model its views are bound to still exists.
    test::DesignHarness harness;
};

}  // namespace

TEST_F(ChromeTest, everyViewLoadsOnTheModelWithoutAWarning)
{
    // The placeholders of pages not built here, and every view of the open island; the test fails on any warning.
    const char* const types[] = {
        "OpenIsland",    "TabStrip",     "OpenContent",      "StatusFooter",  "DropZonesOverlay",
        "HomeBranch",    "PageSlot",     "IslandDropTarget", "TrayView",      "ClipboardView",
        "SessionsPage",  "UsageView",    "TimerView",        "ShortcutsView", "NowView",
        "FirstOpenCard", "WhatsNewCard", "HomeEditFooter",   "AskIslandView",
    };
    for (const char* type : types) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(show(type));
        // Turns the event loop for a moment, so that work a view puts off until after loading can
        // still give its warning before the next view replaces it.
        QTest::qWait(20);
    }
    // These take their values as properties and have no `model`, so show() would not fit them.
    for (const char* type : {"TabPill { tabs: fake.tabs; selected: fake.tab }", "AppBadgeView { title: \"12\" }",
                             "Lens {}", "UsageGauge { arc: 0.5; hasValue: true }"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(harness.show(imports + type));
    }
}

TEST_F(ChromeTest, theWarmUpGoesThroughEveryLookWhenNothingElseDraws)
{
    // Animations held still: no look of the warm-up changes what is drawn once its first frame is out, as when a
    // loaded machine draws fewer frames than the animations last. Each frame still brings the next.
    test::AnimationClock clock;
    // `prepares` is forced on, since under the software adaptation it is false by default and the
    // looks would be skipped. On failure the frame count tells where the sequence stopped.
    QQuickItem* root = harness.show(imports + "IslandWarmUp { prepares: true }", 780, 348);
    ASSERT_TRUE(root);
    EXPECT_TRUE(test::waitUntil([&] { return root->property("done").toBool(); }))
        << "held at frame " << root->property("frames").toInt();
}

TEST_F(ChromeTest, underTheSoftwareAdaptationTheWarmUpEndsWithTheFirstFrame)
{
    // Nothing to prepare there: the island is ready once it is on the screen, and no look is ever drawn.
    QQuickItem* root = harness.show(imports + "IslandWarmUp {}", 780, 348);
    ASSERT_TRUE(root);
    // The rest of the test rests on this: with another graphics API the default of `prepares`
    // would say nothing about the software case.
    ASSERT_EQ(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    EXPECT_FALSE(root->property("prepares").toBool());
    ASSERT_TRUE(test::waitUntil([&] { return root->property("done").toBool(); }));
    EXPECT_TRUE(root->property("started").toBool()) << "not before the first frame";
    // The count of warm-up frames stays at 0 because the item goes straight from started to done.
    EXPECT_EQ(root->property("frames").toInt(), 0);
    EXPECT_FALSE(root->isVisible());
}

TEST_F(ChromeTest, theWarmUpBeginsAfterEverythingElseTheFirstSwapCalls)
{
    // A signal's QML handlers run before its C++ connections: begun in its own handler, the warm-up (and the open
    // island made with it) would stand between the first swap and the window's note of it.
    std::vector<bool> startedAtSwaps;
    // Connected before the item is shown, so that the first swap is seen as well. At each swap it
    // notes whether the warm-up had already started.
    const QMetaObject::Connection swaps = QObject::connect(
        &harness.window(), &QQuickWindow::frameSwapped, &harness.window(), [&] {
            for (QQuickItem* item : harness.window().contentItem()->childItems()) {
                // The warm-up is told from the window's other children by its `wanted` property:
                // an item without one returns an invalid QVariant.
                if (item->property("wanted").isValid()) startedAtSwaps.push_back(item->property("started").toBool());
            }
        });
    QQuickItem* root = harness.show(imports + "IslandWarmUp {}", 780, 348);
    ASSERT_TRUE(root);
    ASSERT_TRUE(test::waitUntil([&] { return root->property("done").toBool(); }));
    // The handler writes to a local vector, while the window lives on until the fixture is
    // destroyed. A swap after this function's end would otherwise write to a vector that is gone.
    QObject::disconnect(swaps);
    ASSERT_FALSE(startedAtSwaps.empty());
    EXPECT_FALSE(startedAtSwaps.front()) << "begun before the first swap's other handlers ran";
}

TEST_F(ChromeTest, theWarmUpsOpenLooksDrawTheOpenSnowOnlyInTheChristmasLookWhereMaterialsArePrepared)
{
    // The open island's snow is laid over it by the island's view, outside the body the warm-up draws: left out,
    // its flakes are first drawn at the first open. Under the software adaptation nothing of it is even made.
    struct Row {
        const char* choice;
        bool prepares, snows;
    };
    // The first row is the one where snow is due; each of the others takes away one of its two
    // conditions, the season or the preparation.
    const Row rows[] = {{"christmas", true, true}, {"off", true, false}, {"christmas", false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.choice) + (row.prepares ? " prepared" : " software"));
        harness.preferences().set("season.choice", std::string(row.choice));
        const QString season = std::string(row.choice) == "off" ? QString() : QString(row.choice);
        // "off" stands for an empty season name. The theme has to have taken the new choice before
        // the warm-up is built, or a row could run in the season of the row before it.
        ASSERT_TRUE(test::waitUntil([&] { return harness.theme().seasonName() == season; }));
        test::AnimationClock clock;
        QQuickItem* root = harness.show(
            imports + "IslandWarmUp { prepares: " + (row.prepares ? "true" : "false") + " }", 780, 348);
        ASSERT_TRUE(root);
        auto* snow = findItem(root, "warmUpSnow");
        ASSERT_TRUE(snow);
        // Looked up anew each time, as the loader's item comes and goes with the looks. It is null
        // while nothing is loaded, and then there is no snowfall to search for.
        const auto snowfall = [&] {
            auto* layer = snow->property("item").value<QQuickItem*>();
            return layer ? test::findDrawn(layer, "snowfall") : nullptr;
        };
        bool drawn = false;
        const auto look = [&] { return root->property("look").toInt(); };
        // The predicate runs again at every poll, so the look is checked each time the flakes are
        // seen. `drawn` keeps that they were seen, since the layer is gone by the time the warm-up
        // is done.
        ASSERT_TRUE(test::waitUntil([&] {
            if (QQuickItem* flakes = snowfall(); flakes && flakes->isVisible()) {
                drawn = true;
                EXPECT_TRUE(look() == 2 || look() == 3) << "only over the open looks, at " << look();
            }
            return root->property("done").toBool();
        }));
        EXPECT_EQ(drawn, row.snows);
        EXPECT_EQ(snowfall(), nullptr) << "nothing of it once the warm-up is done";
    }
}

TEST_F(ChromeTest, theWarmUpDrawsACardMidRevealOnlyWhereMaterialsArePrepared)
{
    // The open content's cards grow and fade as they come and go; scaled, a software OpenGL draws their text in a
    // form of its own, and the rehearsal's settled cards never take it: left out, the first close waits for it.
    for (const bool prepares : {true, false}) {
        SCOPED_TRACE(prepares ? "prepared" : "software");
        test::AnimationClock clock;
        QQuickItem* root = harness.show(imports + "IslandWarmUp { prepares: " + (prepares ? "true" : "false") + " }",
                                        780, 348);
        ASSERT_TRUE(root);
        auto* loader = findItem(root, "warmUpCard");
        ASSERT_TRUE(loader);
        // The loader's item is null unless the card is loaded, which without preparation it must
        // never be.
        const auto card = [&] { return loader->property("item").value<QQuickItem*>(); };
        bool drawn = false;
        ASSERT_TRUE(test::waitUntil([&] {
            // The same pattern as the snow: the state is checked while the card is on the screen,
            // and `drawn` remembers it for the check after the end.
            if (QQuickItem* shown = card(); shown && root->isVisible()) {
                drawn = true;
                QQuickItem* body = findItem(shown, "warmUpCardBody");
                EXPECT_TRUE(shown->clip()) << "clipped, as a page is";
                // Scale and opacity must lie strictly between their end values. A body at full
                // size or full opacity would be a settled card, which the rehearsal draws already.
                EXPECT_TRUE(body && body->scale() < 1 && body->opacity() > 0 && body->opacity() < 1)
                    << "as a card mid-reveal";
            }
            return root->property("done").toBool();
        }));
        EXPECT_EQ(drawn, prepares);
        EXPECT_EQ(card(), nullptr) << "nothing of it once the warm-up is done";
    }
}

TEST_F(ChromeTest, theAudioBarsDrawEachLevelAsItComesByWholePixels)
{
    // Levels come 30 times a second: a glide from one to the next would keep every frame of the display drawing.
    QQuickItem* root = harness.show(imports + "AudioBars { levels: [0, 0.5, 1, 0.5, 0] }");
    ASSERT_TRUE(root);
    // Reads the height of each direct child in order, so the comparisons also fix the number of
    // bars at five.
    const auto heights = [&] {
        std::vector<qreal> shown;
        for (QQuickItem* bar : root->childItems()) shown.push_back(bar->height());
        return shown;
    };
    // The heights fit 4 + 14 × level: 0 gives 4, 0.5 gives 11 and 1 gives 18.
    EXPECT_EQ(heights(), (std::vector<qreal>{4, 11, 18, 11, 4}));
    QTest::qWait(50);
    root->setProperty("levels", QVariantList{1, 0.5, 0, 0.5, 1});
    // Read with no wait after the change: an animated height would still show the old values here.
    EXPECT_EQ(heights(), (std::vector<qreal>{18, 11, 4, 11, 18})) << "drawn at once, in the next frame";
    // Rounding hides these changes: 4 + 14 × 0.98 = 17.72 gives 18, 0.52 gives 11.28 and so 11,
    // 0.03 gives 4.42 and so 4, 0.47 gives 10.58 and so 11.
    root->setProperty("levels", QVariantList{0.98, 0.52, 0.03, 0.47, 1});
    EXPECT_EQ(heights(), (std::vector<qreal>{18, 11, 4, 11, 18})) << "less than a pixel: nothing new to draw";
}

TEST_F(ChromeTest, eachLookOfTheWarmUpIsTheRealFaceInThatState)
{
    // The warm-up readies what the island itself draws later: a look that drew another state (no handle, no
    // card, the pill shut) would leave that drawing to the first real hover, open or card.
    QQuickItem* root = harness.show(imports + "Item { property IslandWarmUpFace warmUp: IslandWarmUpFace {"
                                              " shell: Qt.size(200, 28); open: Qt.size(780, 300) } }");
    ASSERT_TRUE(root);
    auto* warmUp = qobject_cast<IslandWarmUpFace*>(root->property("warmUp").value<QObject*>());
    ASSERT_TRUE(warmUp && warmUp->face());
    // One face serves all looks: the reference is taken once, and the loop sees it change as
    // `look` changes.
    const IslandFace& face = *warmUp->face();
    EXPECT_EQ(face.wings().face.form, "agents");
    EXPECT_EQ(face.wings().right.form, "notification");

    // The expected state of the face in one look. `expanded` also stands for panelOpen, as the two
    // have to agree in each look.
    struct Look {
        const char* name;
        bool handle, bar, expanded, content, pill, card;
        QSizeF size;
    };
    // A row's position is the value of `look` it describes, so the order is part of the test. The
    // primed look is larger than the closed shell by 12 × 3, from 200 × 28 to 212 × 31. The card's
    // row leaves its size empty, as only a lower limit is checked for it.
    const Look looks[] = {
        {"closed, the handle", true, false, false, false, false, false, {200, 28}},
        {"closed and primed, the bar", false, true, false, false, false, false, {212, 31}},
        {"open", false, true, true, false, false, false, {780, 300}},
        {"open with its content and the pill", false, true, true, true, true, false, {780, 300}},
        {"the wings and the card", false, true, false, false, false, true, {}},
        {"closed under the rehearsal", false, true, false, false, false, false, {200, 28}},
    };
    for (int look = 0; look < int(std::size(looks)); ++look) {
        const Look& want = looks[look];
        SCOPED_TRACE(want.name);
        // Set by name through the property system, and read back from the face right after: a look
        // has to take effect at once, with no animation.
        warmUp->setProperty("look", look);
        EXPECT_EQ(face.handleVisible(), want.handle);
        EXPECT_EQ(face.barVisible(), want.bar);
        EXPECT_EQ(face.expanded(), want.expanded);
        EXPECT_EQ(face.panelOpen(), want.expanded);
        EXPECT_EQ(face.contentVisible(), want.content);
        EXPECT_EQ(face.permissionPill(), want.pill);
        EXPECT_EQ(face.activityVisible(), want.card);
        EXPECT_EQ(face.card().present, want.card);
        // 28 is the closed shell's height, so anything above it is room the card has added.
        if (want.card) EXPECT_GT(face.size().height(), 28) << "the card hangs under the wings";
        else EXPECT_EQ(face.size(), want.size);
    }
}

TEST_F(ChromeTest, theRehearsalStaysAtFullOpacityUntilTheOpenIslandsEntranceHasEnded)
{
    // The entrance's fades run on the clock; frames alone would leave its materials half faded, so their opaque
    // forms would first be drawn at the first real open.
    test::AnimationClock clock;
    QQuickItem* root = harness.show(imports + "IslandWarmUp { prepares: true }", 780, 348);
    ASSERT_TRUE(root);
    // The time in milliseconds that the item itself allows for the entrance. The lower limit of
    // 500 catches a value too short for the last card's reveal.
    const int entrance = root->property("entrance").toInt();
    EXPECT_GE(entrance, 500) << "the last card's reveal ends some 0.6 s after the open";
    // `rehearsal` is the opacity of the rehearsing island: it holds at 1 for the entrance, then
    // goes to 0.5. The time between the two is what is measured.
    ASSERT_TRUE(test::waitUntil([&] { return root->property("rehearsal").toReal() == 1; }));
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(test::waitUntil([&] { return root->property("rehearsal").toReal() == 0.5; }));
    // The timer starts when a poll notices the 1, somewhat after it was set, so the measured time
    // may fall short. The 20 ms make up for that delay.
    EXPECT_GE(held.elapsed() + 20, entrance);
    EXPECT_TRUE(test::waitUntil([&] { return root->property("done").toBool(); }));
}

TEST_F(ChromeTest, aPointerOverTheRehearsingOpenIslandIsNotOverTheIsland)
{
    // The rehearsal spreads past the closed island, where the pointer may rest when the app starts.
    QQuickItem* root = show("OpenIsland", "rehearsing: true");
    ASSERT_TRUE(root);
    QQuickWindow* window = &harness.window();
    // Moves the pointer to five different points, x from 400 to 404, so that each event is a real
    // move. The waitUntil that never succeeds just runs the event loop for 20 ms between them.
    const auto hoveredAfterMoves = [&] {
        for (int step = 0; step < 5; ++step) {
            QTest::mouseMove(window, {400 + step, 150});
            test::waitUntil([] { return false; }, 20);
        }
        return root->property("hovered").toBool();
    };
    EXPECT_FALSE(hoveredAfterMoves());

    // The same moves on the same item now have to count as hovering. This shows that the first
    // result came from `rehearsing` and not from moves that never arrived.
    root->setProperty("rehearsing", false);
    EXPECT_TRUE(hoveredAfterMoves());
}

TEST_F(ChromeTest, aClickOnAnIconSelectsItsTabOnce)
{
    model.values.tabs = {"home", "tray", "clipboard", "sessions", "usage"};
    QQuickItem* root = showPill();
    ASSERT_TRUE(root);
    // Five slots of 32 and a margin of 3 at either end: 5 × 32 + 2 × 3 = 166.
    EXPECT_EQ(QSizeF(root->width(), root->height()), QSizeF(166, 32));

    click(root, {35, 16});
    EXPECT_EQ(model.calls, QStringList{"selectTab tray"}) << "⌊(35 − 3) ÷ 32⌋ = 1, picked once";
    EXPECT_EQ(model.tabDirection(), 1);

    // ⌊(40 − 3) ÷ 32⌋ is 1 again, the tab already selected, so no second call may be recorded.
    click(root, {40, 16});
    EXPECT_EQ(model.calls.size(), 1) << "the current tab is not selected again";

    // x = 2 lies in the margin before the first slot, where the formula gives −1. It has to be
    // held to slot 0, Home.
    click(root, {2, 16});
    EXPECT_EQ(model.calls.last(), "selectTab home");
    EXPECT_EQ(model.tabDirection(), -1) << "a move to the left";
}

TEST_F(ChromeTest, anIconUnderThePointerBrightensAndNamesItsTab)
{
    model.values.tabs = {"home", "tray", "clipboard", "sessions", "usage"};
    QQuickItem* root = showPill();
    ASSERT_TRUE(root);
    QQuickWindow* window = &harness.window();
    // Two moves one pixel apart: the first brings the pointer in, the second moves it within the
    // same slot. ⌊(83 − 3) ÷ 32⌋ = 2 is the clipboard's slot.
    QTest::mouseMove(window, centreOf(root, {83, 16}));
    QTest::mouseMove(window, centreOf(root, {84, 16}));
    ASSERT_TRUE(test::waitUntil([&] { return root->property("hovered").toString() == "clipboard"; }));
    // Each tab has a bubble of the same name, so the search starts from the clipboard's own item.
    QQuickItem* bubble = findItem(findItem(root, "tab-clipboard"), "helpBubble");
    ASSERT_TRUE(test::waitUntil([&] { return bubble->isVisible(); })) << "its name in a help bubble";
    // Straight onto the next icon: it takes over.
    QTest::mouseMove(window, centreOf(root, {115, 16}));
    // ⌊(115 − 3) ÷ 32⌋ = 3. No move outside the pill comes between, so the hover has to pass from
    // one tab to the next directly.
    ASSERT_TRUE(test::waitUntil([&] { return root->property("hovered").toString() == "sessions"; }));
}

TEST_F(ChromeTest, draggingTheLensPicksTheTabWhereItIsLetGo)
{
    model.values.tabs = {"home", "tray", "clipboard", "sessions", "usage"};
    QQuickItem* root = showPill();
    ASSERT_TRUE(root);
    QQuickItem* lens = findItem(root, "lens");
    QQuickWindow* window = &harness.window();

    // 19 is the middle of the first slot, 3 + 16, so the press lands on the lens while Home is
    // selected.
    QTest::mousePress(window, Qt::LeftButton, {}, centreOf(root, {19, 16}));
    QTest::mouseMove(window, centreOf(root, {60, 16}));
    QTest::mouseMove(window, centreOf(root, {200, 16}));
    // The pointer is at 200, beyond the pill's end. The lens is held at the middle of the last
    // slot, 3 + 4 × 32 + 16 = 147.
    ASSERT_TRUE(test::waitUntil([&] { return root->property("dragX").toDouble() == 147; }))
        << "the lens stays over the last slot";
    EXPECT_TRUE(root->property("pressed").toBool());
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(root, {200, 16}));
    // One call for the whole drag: the tabs passed on the way are not selected.
    EXPECT_EQ(model.calls, QStringList{"selectTab usage"});
    EXPECT_FALSE(root->property("pressed").toBool());
    // Compares the lens's middle, not its edge, so its width does not matter. The half pixel
    // allows for the end of its movement.
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(lens->x() + lens->width() / 2 - 147) < 0.5; }))
        << "the lens rests under the new tab";

    // A press that moves 3 points is a click where it is let go.
    QTest::mousePress(window, Qt::LeftButton, {}, centreOf(root, {50, 16}));
    QTest::mouseMove(window, centreOf(root, {53, 16}));
    // Three points are too few to become a drag, so the lens is never picked up.
    EXPECT_FALSE(root->property("pressed").toBool());
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(root, {53, 16}));
    // ⌊(53 − 3) ÷ 32⌋ = 1, the tray. The selection comes from the click here, and `wasDragged`
    // must not be left over from the drag before it.
    EXPECT_EQ(model.calls.last(), "selectTab tray");
    EXPECT_FALSE(root->property("wasDragged").toBool());
}

TEST_F(ChromeTest, theLensTakesTheShapeOfTheSeasonLook)
{
    QQuickItem* root = harness.show(imports + "Lens { width: 32; height: 26 }", 32, 26);
    ASSERT_TRUE(root);
    QQuickItem* shape = findItem(root, "lensShape");
    // 13 is half the lens's height of 26, which makes its ends fully round; "vice" squares it to
    // 4. Going through all three also shows that the round form comes back after it.
    const std::pair<const char*, double> looks[] = {{"vice", 4}, {"christmas", 13}, {"off", 13}};
    for (const auto& [look, radius] : looks) {
        harness.preferences().set("season.choice", look);
        // Read straight after the preference is set, so the new radius has to arrive without an
        // event loop turn or an animation.
        EXPECT_EQ(shape->property("radius").toDouble(), radius) << look;
    }
}

TEST_F(ChromeTest, aNarrowIslandPutsTabsBehindTheOverflowButton)
{
    model.values.tabs = {"home", "tray", "clipboard", "sessions", "usage"};
    // Room for two tabs and the overflow button: P = 6 + 64 + 32, so the side is 114 and the open island 548 wide.
    model.values.openSize = QSizeF(200 + 2 * (114 + 16), 300);
    QQuickItem* root = show("TabStrip", {}, 460, 28);
    ASSERT_TRUE(root);
    QQuickItem* pill = findItem(root, "tabPill");
    QQuickItem* overflow = findItem(root, "overflow");
    EXPECT_EQ(pill->property("tabs").toStringList(), (QStringList{"home", "tray"}));
    ASSERT_TRUE(overflow->isVisible());

    // The hidden tabs are clipboard, sessions and usage, so the press takes clipboard. The
    // selected tab must be visible, so it takes the second place and pushes the tray out, which
    // makes the tray the first hidden tab for the next press.
    click(overflow);
    EXPECT_EQ(model.calls.last(), "selectTab clipboard");
    EXPECT_EQ(pill->property("tabs").toStringList(), (QStringList{"home", "clipboard"}));
    click(overflow);
    EXPECT_EQ(model.calls.last(), "selectTab tray") << "always the first hidden tab";

    // The change alone has to bring the tabs back: the strip follows the model's open size and is
    // not built again.
    model.set("openSize", QSizeF(780, 300));
    EXPECT_FALSE(overflow->isVisible()) << "everything fits";
    EXPECT_EQ(pill->property("tabs").toStringList().size(), 5);
}

TEST_F(ChromeTest, theRightClusterShowsAndRunsItsButtons)
{
    QQuickItem* root = show("TabStrip", {}, 780, 28);
    ASSERT_TRUE(root);
    // True if at least one item of that name is visible. Unlike findItem it returns false when
    // there is none, so it suits buttons that are not made at all.
    const auto shown = [&](const char* name) {
        const QList<QQuickItem*> found = test::allDrawn(root, name);
        return std::any_of(found.begin(), found.end(), [](QQuickItem* item) { return item->isVisible(); });
    };
    EXPECT_TRUE(shown("control-homeEdit"));
    EXPECT_TRUE(shown("control-pin"));
    EXPECT_TRUE(shown("control-assistant"));
    EXPECT_TRUE(shown("control-preferences"));
    EXPECT_FALSE(shown("control-backToNotch"));
    EXPECT_FALSE(shown("control-appBadge"));

    click(findItem(root, "control-pin"));
    click(findItem(root, "control-preferences"));
    // The whole list is compared, so each click has to reach its own button and cause just one
    // call.
    EXPECT_EQ(model.calls, (QStringList{"togglePin", "showPreferences"}));
    EXPECT_TRUE(model.pinned());
    click(findItem(root, "control-assistant"));
    EXPECT_TRUE(model.askOpen());

    // Three changes, each with its own effect: a side dock brings the way back to the notch, a
    // badge brings its chip, and the assistant's switch takes its button away.
    model.set("dockEdge", "left");
    model.set("appBadge", QVariantMap{{"title", "12"}, {"detail", "12 mensagens"}, {"symbol", "org.example.Mail"}});
    model.set("askEnabled", false);
    EXPECT_TRUE(shown("control-backToNotch"));
    EXPECT_TRUE(shown("control-appBadge"));
    EXPECT_FALSE(shown("control-assistant"));
    click(findItem(root, "control-backToNotch"));
    EXPECT_EQ(model.calls.last(), "backToNotch");

    // Home edit swaps the row for the edit title and "Concluído", which ends it.
    click(findItem(root, "control-homeEdit"));
    EXPECT_TRUE(model.editingHome());
    QQuickItem* editRow = findItem(root, "editRow");
    // The row fades in, so the click on "Concluído" waits until it is fully there.
    ASSERT_TRUE(test::waitUntil([&] { return editRow->opacity() == 1; }));
    click(findItem(root, "doneEditing"));
    EXPECT_FALSE(model.editingHome());

    // Editing has ended above, so the missing button can come only from the change of tab.
    model.set("tab", "timer");
    EXPECT_FALSE(shown("control-homeEdit")) << "only on Home";
}

TEST_F(ChromeTest, aNewTabBuildsItsPageWhichSlidesInFromTheSideOfTheMove)
{
    QQuickItem* root = show("OpenContent", {}, 748, 240);
    ASSERT_TRUE(root);
    QQuickItem* area = findItem(root, "pageArea");
    ASSERT_TRUE(findItem(root, "page-home"));
    ASSERT_EQ(area->childItems().size(), 1) << "one page made";
    // A QPointer becomes null by itself when the page is deleted, so the later check can tell a
    // deleted page from one that is hidden.
    const QPointer<QQuickItem> home = area->childItems().front();

    model.selectTab("usage");
    QQuickItem* usage = findItem(root, "page-usage");
    ASSERT_TRUE(usage);
    // The slot around the page carries the slide and the fade, so `dx` and the opacity are read
    // from it and not from the page.
    auto* slot = usage->parentItem();
    // Read right after selectTab, before a frame has moved the slide on: a positive offset means
    // the page starts to the right of its place.
    EXPECT_GT(slot->property("dx").toDouble(), 0) << "from the right, moving right";
    EXPECT_LT(slot->opacity(), 1);
    ASSERT_TRUE(test::waitUntil([&] { return slot->property("dx").toDouble() == 0 && slot->opacity() == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return !home || !home->isVisible(); })) << "the page that left is not drawn";
    ASSERT_TRUE(test::waitUntil([&] {
        // Qt holds back objects given to deleteLater until control returns to the event loop that
        // was running, and running events inside a test does not count as that. Sent by hand, the
        // old page can go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return area->childItems().size() == 1;
    })) << "the old page went";

    model.selectTab("tray");
    QQuickItem* tray = findItem(root, "page-tray");
    ASSERT_TRUE(tray);
    EXPECT_LT(tray->parentItem()->property("dx").toDouble(), 0) << "from the left, moving left";

    // Agenda shows Home's branch; the first-open card while it is pending.
    model.set("firstOpenStatus", "pending");
    model.selectTab("agenda");
    // There is no separate agenda page: the tab brings up a page with Home's name.
    ASSERT_TRUE(findItem(root, "page-home"));
    EXPECT_TRUE(findItem(root, "firstOpenCard")->isVisible());
    model.set("editingHome", true);
    EXPECT_FALSE(findItem(root, "firstOpenCard")->isVisible()) << "editing shows the grid";
}

TEST_F(ChromeTest, aPendingReleaseShowsItsCardAboveHomeUntilItIsClosed)
{
    QQuickItem* root = show("HomeBranch", {}, 748, 240);
    ASSERT_TRUE(root);
    QQuickItem* card = findItem(root, "whatsNewCard");
    QQuickItem* home = findItem(root, "nowView");
    EXPECT_FALSE(card->isVisible()) << "nothing pending, no frame";
    EXPECT_EQ(home->y(), 0);
    EXPECT_EQ(home->height(), 240);

    // The version and titles are in place before set() makes the card appear, so it never shows
    // with old text.
    model.values.whatsNewVersion = "0.1.0";
    model.values.whatsNewTitles = "Notas e cronômetro · Reunião e atalhos";
    model.set("whatsNewShown", true);
    // The card's height and Home's new place are needed now, so the layout is not left to the next
    // frame.
    polish(root);
    ASSERT_TRUE(card->isVisible());
    EXPECT_EQ(card->height(), 44);
    EXPECT_EQ(home->y(), 44 + 8) << "Home moves down under the card";
    EXPECT_EQ(home->height(), 240 - 44 - 8);
    EXPECT_EQ(findItem(card, "whatsNewVersion")->property("text").toString(), "0.1.0");
    EXPECT_EQ(findItem(card, "whatsNewTitles")->property("text").toString(), "Notas e cronômetro · Reunião e atalhos");
    EXPECT_EQ(findItem(card, "whatsNewClose")->property("text").toString(), "Fechar");

    model.set("editingHome", true);
    ASSERT_TRUE(test::waitUntil([&] { return !card->isVisible(); })) << "not while Home is edited";
    // The card is hidden after a wait but has to be back at once, with no wait at all.
    model.set("editingHome", false);
    ASSERT_TRUE(card->isVisible()) << "back at once";
    click(findItem(card, "whatsNewClose"));
    EXPECT_EQ(model.calls.last(), "dismissWhatsNew");
    // The click asks the model to dismiss the release; the card follows the `whatsNewShown` flag,
    // turned off here.
    model.set("whatsNewShown", false);
    // Still has height straight after the change: it closes over several frames, while Home moves
    // back up to 0 and grows back to 240.
    EXPECT_GT(card->height(), 0) << "it goes with a settle";
    ASSERT_TRUE(test::waitUntil([&] { return !card->isVisible() && home->y() == 0 && home->height() == 240; }));

    // A page built while a release is pending lets it go the same way.
    model.set("whatsNewShown", true);
    // show() replaces the earlier page, so the root and the card are looked up again, and `home`
    // is not used after this.
    root = show("HomeBranch", {}, 748, 240);
    ASSERT_TRUE(root);
    card = findItem(root, "whatsNewCard");
    ASSERT_TRUE(card->isVisible());
    model.set("whatsNewShown", false);
    EXPECT_GT(card->height(), 0) << "it goes with a settle";
    ASSERT_TRUE(test::waitUntil([&] { return !card->isVisible(); }));
}

TEST_F(ChromeTest, thePageFollowsTheSwipesPullAtTheEndsOfTheTabRow)
{
    QQuickItem* root = show("OpenIsland");
    ASSERT_TRUE(root);
    QQuickItem* content = findItem(root, "openContent");
    // The resting place is measured, so the test does not depend on the island's margins.
    const double resting = content->mapToScene(QPointF(0, 0)).x();
    model.set("tabRubber", -12.5);
    // The full offset has to be there at once: an easing in between would let the page lag behind
    // the fingers.
    EXPECT_DOUBLE_EQ(content->mapToScene(QPointF(0, 0)).x(), resting - 12.5);
    model.set("tabRubber", 0.0);
    EXPECT_DOUBLE_EQ(content->mapToScene(QPointF(0, 0)).x(), resting);
}

TEST_F(ChromeTest, underReduceMotionANewPageOnlyFades)
{
    // Set before the view is built, so that the first page change already runs under it.
    harness.options().setReduceMotion(true);
    QQuickItem* root = show("OpenContent", {}, 748, 240);
    ASSERT_TRUE(root);
    model.selectTab("timer");
    QQuickItem* timer = findItem(root, "page-timer");
    ASSERT_TRUE(timer);
    // Read at the same moment as in the sliding test, where the offset is above 0. Here there must
    // be none from the start, while the fade is kept.
    EXPECT_EQ(timer->parentItem()->property("dx").toDouble(), 0) << "no slide";
    EXPECT_LT(timer->parentItem()->opacity(), 1) << "a fade";
}

TEST_F(ChromeTest, theAssistantsPanelFollowsItsSwitch)
{
    QQuickItem* root = show("OpenContent", {}, 748, 240);
    ASSERT_TRUE(root);
    QQuickItem* panel = findItem(root, "askPanel");
    // Uses findDrawn, since an absent item is what is expected here and findItem would fail the
    // test.
    EXPECT_FALSE(test::findDrawn(panel, "askInput")) << "made only once it is asked for";
    model.set("askOpen", true);
    ASSERT_TRUE(test::waitUntil([&] { return panel->opacity() == 1; }));
    // Closing works through the model: the switch clears `askOpen`, and the panel fades out as it
    // follows that. Turning the switch on again must leave the flag off.
    model.set("askEnabled", false);
    EXPECT_FALSE(model.askOpen()) << "switching the assistant off closes its panel";
    ASSERT_TRUE(test::waitUntil([&] { return !panel->isVisible(); }));
    EXPECT_TRUE(test::findDrawn(panel, "askInput")) << "and kept for the next time";
    model.set("askEnabled", true);
    EXPECT_FALSE(model.askOpen()) << "and switching it on opens nothing";
}

// The slot's height tells whether there is a footer: 0 for none, 32 when shown. The test goes
// through one long sequence in which earlier values stay set, so the later steps also show which
// condition wins over the content.
TEST_F(ChromeTest, theFooterFollowsTheTabAndTheModel)
{
    QQuickItem* root = show("OpenContent", {}, 748, 240);
    ASSERT_TRUE(root);
    QQuickItem* slot = findItem(root, "footerSlot");
    QQuickItem* status = findItem(root, "statusFooter");
    EXPECT_EQ(slot->height(), 0) << "nothing to show";
    EXPECT_FALSE(test::findDrawn(status, "miniPlayer")) << "nor made before it shows";

    model.set("nowPlaying", QVariantMap{{"title", "Águas de Março"}, {"artist", "Elis"}, {"playing", true}});
    // Both the height and the opacity are animated, so the button is clicked only after both have
    // arrived.
    ASSERT_TRUE(test::waitUntil([&] { return slot->height() == 32 && status->opacity() == 1; }));
    EXPECT_TRUE(findItem(status, "miniPlayer")->isVisible());
    click(findItem(status, "playPause"));
    EXPECT_EQ(model.calls.last(), "playPause");

    model.set("musicInHome", true);
    ASSERT_TRUE(test::waitUntil([&] { return slot->height() == 0; })) << "Home's card already plays it";

    // The windows are listed with the week first, yet the session's ring has to stand to its left:
    // the footer keeps its own order.
    model.set("usageGlance",
              QVariantMap{{"fiveHour", 130.0}, {"week", 40.0}, {"windows", QStringList{"week", "fiveHour"}}});
    ASSERT_TRUE(test::waitUntil([&] { return slot->height() == 32; }));
    QQuickItem* session = findItem(status, "ring-Sessão");
    QQuickItem* week = findItem(status, "ring-Semana");
    EXPECT_LT(session->x(), week->x()) << "the session ring first";
    // The song is still set, but `musicInHome` keeps its player out while the rings bring the
    // footer back.
    EXPECT_FALSE(findItem(status, "miniPlayer")->isVisible());

    model.set("trayCount", 3);
    QQuickItem* chip = findItem(status, "trayChip");
    EXPECT_TRUE(chip->isVisible());
    EXPECT_EQ(findItem(status, "trayChipText")->property("text").toString(), "3 na bandeja");
    // The click changes the model's tab at once, and the chip hides without a wait, as it would
    // lead to the page already shown.
    click(chip);
    EXPECT_EQ(model.calls.last(), "selectTab tray");
    EXPECT_FALSE(chip->isVisible()) << "not on the tray page";

    model.selectTab("clipboard");
    // The usage rings and the tray count are still set, so the footer is closed by the tab and not
    // by a lack of content.
    ASSERT_TRUE(test::waitUntil([&] { return slot->height() == 0; })) << "Clipboard never shows a footer";

    // Home's edit footer shows only while its grid is edited, in place of the status strip.
    model.selectTab("home");
    model.set("editingHome", true);
    QQuickItem* edit = findItem(root, "homeEditFooter");
    // The two footers share the slot, so the status strip has to be gone when the edit footer is
    // fully in.
    ASSERT_TRUE(test::waitUntil([&] { return edit->opacity() == 1 && !status->isVisible(); }));
    model.set("firstOpenStatus", "pending");
    EXPECT_EQ(edit->opacity(), 1) << "even with the first-open card pending";
    // With editing over, the first-open card takes the page, and it leaves no footer although the
    // song, the rings and the tray count are all still set.
    model.set("editingHome", false);
    ASSERT_TRUE(test::waitUntil([&] { return slot->height() == 0; })) << "the pending card shows no footer";
}

TEST_F(ChromeTest, theHomeEditFooterHintsAtTheGesturesAndTogglesTheGalleryOnEachPress)
{
    // Set before show(), so the page is built already in editing, with nothing to click first.
    model.set("editingHome", true);
    QQuickItem* root = show("OpenContent", {}, 748, 240);
    ASSERT_TRUE(root);
    QQuickItem* edit = findItem(root, "homeEditFooter");
    ASSERT_TRUE(test::waitUntil([&] { return edit->opacity() == 1; }));
    EXPECT_EQ(findItem(edit, "homeEditHint")->property("text").toString(),
              "Arraste para mover · alça redimensiona · − tira · + põe uma vaga");
    QQuickItem* button = findItem(edit, "galleryButton");
    EXPECT_EQ(button->height(), 28);
    // Compares the button's right edge with the footer's width, within rounding: the hint may
    // change its length without moving the button.
    EXPECT_NEAR(button->x() + button->width(), edit->width(), 0.01) << "at the trailing end";

    click(button);
    // The press turns the flag the other way, so the second click finds the gallery open and
    // closes it.
    EXPECT_TRUE(model.homeGallery());
    click(button);
    EXPECT_FALSE(model.homeGallery()) << "a second press hides it again";
}

TEST_F(ChromeTest, thePageShowsEightPointsBeyondTheTopAndLeadingEdgesOfItsArea)
{
    // Room for what overhangs a page's corner there (the remove badges of an edited Home), and no more.
    QQuickItem* root = show("OpenContent", {}, 748, 240);
    ASSERT_TRUE(root);
    QQuickItem* area = findItem(root, "pageArea");
    // Starts at the area and climbs to the nearest ancestor that clips, as that one decides what
    // is drawn. The test does not need to know its name.
    QQuickItem* clipping = area;
    while (clipping && !clipping->clip()) clipping = clipping->parentItem();
    ASSERT_TRUE(clipping);
    // Both rectangles are brought to scene coordinates, since the two items may have different
    // origins. The clip has to start 8 further left and 8 higher, and end at the same bottom right
    // corner.
    const QRectF shown = clipping->mapRectToScene(clipping->boundingRect());
    const QRectF page = area->mapRectToScene(area->boundingRect());
    EXPECT_EQ(shown.topLeft(), page.topLeft() - QPointF(8, 8));
    EXPECT_EQ(shown.bottomRight(), page.bottomRight());
}

TEST_F(ChromeTest, dropZonesReplaceThePageAndLightTheOneUnderThePointer)
{
    QQuickItem* root = show("OpenContent", {}, 724, 240);
    ASSERT_TRUE(root);
    model.set("dropTargeted", true);
    QQuickItem* column = findItem(root, "contentColumn");
    // The page column fades out fully before the zones are measured.
    ASSERT_TRUE(test::waitUntil([&] { return column->opacity() == 0; }));
    QQuickItem* tray = findItem(root, "zone-tray");
    QQuickItem* compress = findItem(root, "zone-compress");
    EXPECT_EQ(test::findDrawn(root, "zone-airDrop"), nullptr) << "no zone that could never take files";
    EXPECT_EQ(compress->opacity(), 1);
    // The tray is the first zone and compress the third: two steps of one tile and a gap of 8.
    // This holds only if the tiles are equally wide.
    EXPECT_NEAR(compress->x() - tray->x(), 2 * (tray->width() + 8), 0.01);

    // The border is a grouped QML property, reached as an object of its own; its width of 2 or 1
    // tells a lit zone from an unlit one.
    const auto border = [](QQuickItem* tile) {
        return findItem(tile, "zoneBackground")->property("border").value<QObject*>()->property("width").toDouble();
    };
    model.set("hoverZone", "compress");
    EXPECT_EQ(border(compress), 2);
    EXPECT_EQ(border(tray), 1);
    model.set("trayBusy", true);
    // The zones are made anew for the new state.
    ASSERT_TRUE(test::waitUntil([&] {
        // `compress` is looked up at each poll, because the earlier pointer belongs to a zone that
        // has been replaced. For the same reason `tray` is not used after this.
        compress = test::findDrawn(root, "zone-compress");
        return compress && compress->opacity() == 0.4;
    }));
    EXPECT_EQ(findItem(compress, "zoneSubtitle")->property("text").toString(), "Trabalhando, aguarde");
    // `hoverZone` still names this zone, so the busy state has to win over the pointer.
    EXPECT_EQ(border(compress), 1) << "a zone that cannot take files now is never lit";

    // The drag is still on; the change of tab alone has to bring the column back.
    model.set("tab", "shortcuts");
    ASSERT_TRUE(test::waitUntil([&] { return column->opacity() == 1; })) << "Shortcuts keeps its page";
}

TEST_F(ChromeTest, realFilesDraggedOntoTheIslandReachTheModel)
{
    QQuickItem* root = show("IslandDropTarget", {}, 780, 300);
    ASSERT_TRUE(root);
    QDir folder(QString::fromStdString(home.path().string()));
    const QString first = folder.filePath("notas.txt");
    const QString second = folder.filePath("foto.png");
    // The files are really created, one byte each, so the URLs in the drag point to something that
    // exists.
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Declared before the events and used by all of them: drag events hold a pointer to the data,
    // not a copy, so it has to outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QQuickWindow* window = &harness.window();
    const QPoint at(571, 100);

    // The sequence is the one a real drag makes: enter, move, drop. The target has to accept the
    // enter event, or Qt would not go on to offer it the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at + QPoint(1, 0), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at + QPoint(1, 0), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &drop);
    QCoreApplication::processEvents();

    // The filter keeps the calls about dragging, in order. Entering gives both the target change
    // and a first position, a position is x, y and the target's width of 780, and the drop reports
    // its two files before the target is cleared.
    const QStringList calls = model.calls.filter(QRegularExpression("^(drag|drop)"));
    EXPECT_EQ(calls, (QStringList{"dragTargetChanged 1", "dragMoved 571 100 780", "dragMoved 572 100 780", "drop 2",
                                  "dragTargetChanged 0"}));
    ASSERT_EQ(model.drops.size(), 1);
    // The URLs arrive complete and in the order they were dragged.
    EXPECT_EQ(model.drops.front(), (QList<QUrl>{QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));

    // A drag that leaves without dropping clears the drag at once.
    model.calls.clear();
    QDragEnterEvent again(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &again);
    // The leave event has no position or data. It has to end the drag by itself, with no wait, or
    // the zones would stay over the page.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &leave);
    EXPECT_EQ(model.calls.last(), "dragTargetChanged 0");
}
