/*
 * Checks the model behind the system card, then the QML card drawn over it. The fixture supplies
 * the clock, the counter readers and the accessory feed, so a test sets the readings, opens the
 * island, registers a watcher and moves time by hand. CPU use is the difference between two tick
 * readings and so needs a second sample, while memory and disk show at once. The view tests
 * register no watcher themselves: the card on screen does it.
 */
#include "Skerrow/Home/Cards/SystemCardModel.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// Counter readers the test sets: each tick reading is taken from the front of a queue (nothing once it is empty).
struct Counters {
    std::deque<std::optional<CPUTicks>> ticks;
    std::optional<double> memory = 42.5;
    std::optional<double> disk = 60;
    int reads = 0;

    // The readers capture this object, so it must stay in place while the model uses them; a value
    // set later is seen at the next sample. `reads` counts tick readings only, failed ones
    // included.
    SystemSampler::Readers readers()
    {
        return {.ticks = [this]() -> std::optional<CPUTicks> {
                    ++reads;
                    if (ticks.empty()) return std::nullopt;
                    const auto next = ticks.front();
                    ticks.pop_front();
                    return next;
                },
                .memory = [this] { return memory; },
                .disk = [this] { return disk; }};
    }
};

/// `busy` of every 100 ticks since the start of the machine's `step`th hundred.
CPUTicks ticksAt(int step, int busy)
{
    // The counts are running totals: steps 1 and 2 at 50 give 50 then 100 busy ticks, and as many
    // idle, so 50 of the 100 ticks between them were busy.
    return {.user = std::uint64_t(step * busy), .system = 0, .idle = std::uint64_t(step * (100 - busy)), .nice = 0};
}

class SystemCardTest : public testing::Test {
protected:
    ManualScheduler scheduler;
    Counters counters;
    bool bluetooth = false;
    std::vector<AccessoryReading> accessories;
    int accessoryReads = 0;
    // Declared after what its readers use, so it is destroyed before them. The lambdas read the
    // fixture when called, so a test can switch the feed midway.
    SystemCardModel model{{.scheduler = scheduler,
                           .readers = counters.readers(),
                           .bluetoothEnabled = [this] { return bluetooth; },
                           .readAccessories =
                               [this] {
                                   ++accessoryReads;
                                   return accessories;
                               }}};
    QObject view;

    // A run needs both: the island open and at least one watcher. Here it starts at the second
    // call.
    void open()
    {
        model.setOpen(true);
        model.setWatching(&view, true);
    }
};

}  // namespace

TEST_F(SystemCardTest, aRunSamplesEveryTwoSecondsAndTheCpuComesWithTheSecondSample)
{
    counters.ticks = {ticksAt(1, 50), ticksAt(2, 50), ticksAt(3, 25)};
    open();
    EXPECT_TRUE(model.sampling());
    EXPECT_EQ(model.memoryText(), "43%");
    EXPECT_EQ(model.diskText(), "60%");
    EXPECT_EQ(model.cpuText(), "\u2013") << "nothing to compare the first reading with";
    EXPECT_TRUE(model.history().isEmpty());

    scheduler.advance(2);
    EXPECT_EQ(model.cpuText(), "50%");
    EXPECT_EQ(model.history(), QList<double>{50});
    // The third reading has 75 busy ticks where the second had 100: a total that goes down counts
    // as 0, not as negative use.
    scheduler.advance(2);
    EXPECT_EQ(model.history(), (QList<double>{50, 0}));
    EXPECT_EQ(counters.reads, 3);
}

TEST_F(SystemCardTest, aFailedReadingKeepsTheLastCpuAndCostsTheNextSampleItsValue)
{
    counters.ticks = {ticksAt(1, 40), ticksAt(2, 40), std::nullopt, ticksAt(4, 40), ticksAt(5, 40)};
    counters.memory = std::nullopt;
    open();
    EXPECT_EQ(model.memoryText(), "\u2013");
    EXPECT_DOUBLE_EQ(model.memoryFill(), 0);
    scheduler.advance(2);
    EXPECT_EQ(model.cpuText(), "40%");
    // Four seconds cover two samples: the failed one, which leaves nothing to compare with, and
    // step 4, which only gives the new base. Step 5 then measures 200 - 160 = 40 busy ticks of
    // 100.
    scheduler.advance(4);
    EXPECT_EQ(model.cpuText(), "40%");
    EXPECT_EQ(model.history().size(), 1) << "neither the failed step nor the one after it measured";
    scheduler.advance(2);
    EXPECT_EQ(model.history().size(), 2);
}

TEST_F(SystemCardTest, onlyTheOpenIslandWithACardOnScreenSamplesAndEachOpeningStartsAnew)
{
    counters.ticks = {ticksAt(1, 30), ticksAt(2, 30), ticksAt(3, 30), ticksAt(4, 30)};
    model.setWatching(&view, true);
    scheduler.advance(10);
    EXPECT_EQ(counters.reads, 0) << "closed";

    model.setOpen(true);
    scheduler.advance(2);
    EXPECT_EQ(model.history().size(), 1);
    model.setOpen(false);
    EXPECT_FALSE(model.sampling());
    EXPECT_EQ(scheduler.pending(), 0u);
    scheduler.advance(10);
    EXPECT_EQ(counters.reads, 2);

    // This takes the third reading. Were it compared with the second, the history would hold a
    // value at once.
    model.setOpen(true);
    EXPECT_TRUE(model.history().isEmpty()) << "the graph starts empty";
    EXPECT_EQ(model.cpuText(), "30%") << "the last value shows until the next one";
    scheduler.advance(2);
    EXPECT_EQ(model.history().size(), 1) << "the reading before closing was dropped";

    // The last card on screen going away ends the run too.
    {
        QObject gone;
        model.setWatching(&gone, true);
        model.setWatching(&view, false);
        EXPECT_TRUE(model.sampling());
    }
    // `gone` was destroyed without being unregistered, so the model has to notice a watcher's end
    // by itself.
    EXPECT_FALSE(model.sampling());
}

TEST_F(SystemCardTest, accessoriesAreReadOnOpeningAndEveryThirtySecondsWhileTheFeedIsOn)
{
    open();
    scheduler.advance(40);
    EXPECT_EQ(accessoryReads, 0) << "the feed is off";
    EXPECT_TRUE(model.accessories().isEmpty());
    model.setOpen(false);

    bluetooth = true;
    accessories = {{"aa:01", "Teclado", 15}, {"aa:02", "Mouse", 20}, {"aa:03", "Fone", 21}, {"aa:04", "Caneta", 90}};
    // The list arrives through the event loop, not within open(): wait() counts only signals sent
    // while it waits.
    QSignalSpy listed(&model, &SystemCardModel::accessoriesChanged);
    open();
    ASSERT_TRUE(listed.wait(5000));
    const QVariantList shown = model.accessories();
    ASSERT_EQ(shown.size(), 3) << "the first three only";
    EXPECT_EQ(shown[0].toMap()["name"].toString(), "Teclado");
    EXPECT_EQ(shown[0].toMap()["level"].toString(), "15%");
    EXPECT_TRUE(shown[1].toMap()["low"].toBool()) << "20 is low";
    EXPECT_FALSE(shown[2].toMap()["low"].toBool()) << "21 is not";
    EXPECT_EQ(accessoryReads, 1);
    // 28 seconds is the last two-second step before the refresh at 30. That read may finish after
    // advance() returns, so it is polled for.
    scheduler.advance(28);
    EXPECT_EQ(accessoryReads, 1);
    scheduler.advance(2);
    QTRY_COMPARE(accessoryReads, 2);

    bluetooth = false;
    scheduler.advance(30);
    EXPECT_TRUE(model.accessories().isEmpty()) << "switched off: gone at the next refresh";
}

namespace {

class SystemCardViewTest : public SystemCardTest {
protected:
    DesignHarness harness;

    // The property is set before the QML loads, because the card binds to it by name. The harness
    // belongs to the derived fixture, so the view goes before the inherited model.
    QQuickItem* show(int width, int height)
    {
        harness.engine().rootContext()->setContextProperty("cardModel", &model);
        return harness.show("import QtQuick\nimport Skerrow.Home.Cards\n"
                            "SystemCard { model: cardModel; shown: true }\n",
                            width, height);
    }

    static bool shown(QQuickItem* root, const char* name) { return findItem(root, name)->isVisible(); }
};

}  // namespace

TEST_F(SystemCardViewTest, aSmallCardIsCompactWithoutBarsAccessoriesOrGraph)
{
    bluetooth = true;
    accessories = {{"aa:01", "Teclado", 15}};
    model.setOpen(true);
    QQuickItem* root = show(140, 80);
    ASSERT_TRUE(root);
    EXPECT_TRUE(model.sampling()) << "the card on screen starts the run";
    EXPECT_EQ(findItem(root, "systemMemory")->property("title").toString(), "RAM");
    EXPECT_EQ(findItem(root, "systemMemory")->property("value").toString(), "43%");
    EXPECT_FALSE(findItem(root, "systemMemory")->property("bar").toBool());
    EXPECT_FALSE(shown(root, "systemAccessories"));
    EXPECT_FALSE(shown(root, "systemGraph"));
}

TEST_F(SystemCardViewTest, aTallWideCardShowsBarsTheAccessoriesAndTheGraph)
{
    bluetooth = true;
    accessories = {{"aa:01", "Teclado", 15}, {"aa:02", "Mouse", 80}};
    counters.ticks = {ticksAt(1, 50), ticksAt(2, 50)};
    model.setOpen(true);
    QQuickItem* root = show(300, 160);
    ASSERT_TRUE(root);
    QTRY_VERIFY(model.accessories().size() == 2);
    // The first tick reading was taken when the card came on screen; this brings the second, and
    // with it the first CPU value.
    scheduler.advance(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(findItem(root, "systemMemory")->property("title").toString(), "Memória");
    EXPECT_TRUE(findItem(root, "systemCpu")->property("bar").toBool());
    EXPECT_EQ(findItem(root, "systemCpu")->property("value").toString(), "50%");
    EXPECT_TRUE(shown(root, "systemAccessories"));
    EXPECT_TRUE(shown(root, "systemGraph"));
    EXPECT_EQ(findItem(root, "systemGraph")->property("values").value<QList<double>>(), QList<double>{50});

    QQuickItem* flat = show(400, 150);
    ASSERT_TRUE(flat);
    EXPECT_FALSE(shown(flat, "systemAccessories")) << "150 is not above 150";
    EXPECT_FALSE(shown(flat, "systemGraph")) << "150 is not above 180";
}
