// The timer's views over the real service on a hand-moved clock, driven by pointer events.
#include "Skerrow/Features/Timer/TimerPageModel.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>

// Shows the timer's QML views in a harness window and works them with mouse clicks and drags. The
// fixture puts a page model over a real timer service, whose clocks and scheduler share one
// hand-moved time, and hands that model to QML. A test loads a view, finds items by name, sends
// pointer events at their place in the window, then reads item text or the service's state. Time
// passes for the timer only when a test advances the scheduler. Each test ends by checking that no
// warnings were logged.
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Member order matters: the service uses the preferences and scheduler declared above it, the page
// uses the service, and the harness comes after the page. Destruction runs backwards, so the views
// go before the model they are bound to.
class TimerViewsTest : public ::testing::Test {
protected:
    // The name must exist before show() loads any QML, since the loaded text binds to it. The
    // engine does not take ownership of the page.
    TimerViewsTest() { harness.engine().rootContext()->setContextProperty("timerModel", &page); }

    QQuickItem* show(const char* type, int width, int height)
    {
        const QByteArray qml = QByteArray("import QtQuick\nimport Skerrow.Timer\n") + type + " { model: timerModel }";
        root = harness.show(qml, width, height);
        EXPECT_TRUE(test::nextFrame(harness.window()));
        return root;
    }
    /// The visible item of that name (the tab keeps its other faces hidden).
    QQuickItem* item(const char* name)
    {
        // A visible match wins; otherwise the first hidden one is returned, which lets tests
        // assert that an item is hidden. Only a name with no match at all is a failure and gives
        // null.
        const QList<QQuickItem*> found = test::allDrawn(root, QString::fromUtf8(name));
        for (auto* candidate : found) {
            if (candidate->isVisible()) return candidate;
        }
        if (found.isEmpty()) ADD_FAILURE() << "no item named " << name;
        return found.isEmpty() ? nullptr : found.first();
    }
    QString text(const char* name)
    {
        auto* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    void click(QQuickItem* target, QPointF at)
    {
        ASSERT_TRUE(target);
        // Window events need window coordinates, so the item's own point is mapped to the scene
        // and rounded to whole pixels.
        const QPoint point = target->mapToScene(at).toPoint();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, point);
        EXPECT_TRUE(test::nextFrame(harness.window()));
    }
    void click(const char* name)
    {
        auto* target = item(name);
        ASSERT_TRUE(target);
        click(target, QPointF(target->width() / 2, target->height() / 2));
    }
    /// Every visible item of that name.
    int shown(const char* name)
    {
        const QList<QQuickItem*> found = test::allDrawn(root, QString::fromUtf8(name));
        return static_cast<int>(
            std::count_if(found.begin(), found.end(), [](QQuickItem* i) { return i->isVisible(); }));
    }

    MemoryPreferences defaults;
    ManualScheduler scheduler;
    // In Unix seconds this is 15:00 UTC, which is 12:00 in São Paulo. The fixed zone below keeps
    // clock texts the same on any machine.
    const Date start{1741359600};
    TimerService service{{.defaults = defaults,
                          .scheduler = scheduler,
                          .now = [this] { return start + scheduler.now(); },
                          .wallNow = [this] { return start + scheduler.now(); },
                          .calendar = [] { return *Calendar::inTimeZone("America/Sao_Paulo"); },
                          .playSound = [](std::vector<std::uint8_t>) {}}};
    int opened = 0;
    TimerPageModel page{service, [this] { ++opened; }};
    DesignHarness harness;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(TimerViewsTest, theDialSetsMinutesAndTheStartShowsTheRunningCard)
{
    ASSERT_TRUE(show("TimerTab", 748, 246));
    EXPECT_EQ(text("dialTime"), "5:00");
    EXPECT_EQ(text("dialCaption"), "5 MIN");
    auto* dial = item("timerDial");
    // 3 o'clock, then 6 o'clock.
    click(dial, QPointF(150, 78));
    // The dial's centre is near (78, 78), so the first point lies a quarter turn from the top, 15
    // of 60 minutes, and the second half a turn, 30.
    EXPECT_EQ(service.draftMinutes(), 15);
    EXPECT_EQ(text("dialTime"), "15:00");
    click(dial, QPointF(78, 150));
    EXPECT_EQ(service.draftMinutes(), 30);

    click("timerStart");
    EXPECT_EQ(service.timer().state.total, 1800);
    EXPECT_TRUE(item("timerCard")->isVisible());
    // Half of the 1800 seconds pass, so 15:00 is left. The end stays at 12:30, thirty minutes
    // after the 12:00 start.
    scheduler.advance(900);
    EXPECT_EQ(text("timerTime"), "15:00");
    EXPECT_EQ(item("timerRing")->property("lit").toInt(), 30);
    EXPECT_EQ(text("timerStatus"), "Termina às 12:30");

    click("round_Pausar");
    EXPECT_EQ(text("timerCaption"), "toque para continuar");
    EXPECT_EQ(text("timerStatus"), "Pausado");
    // A tap on the ring resumes.
    click("timerFace");
    EXPECT_EQ(service.timer().state.phase, CountdownTimer::Phase::running);
    click("round_Cancelar");
    EXPECT_TRUE(item("timerSetup")->isVisible());
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(TimerViewsTest, thePomodoroSetUpAndItsCard)
{
    // Ten differs from the 15 that a click at 3 o'clock would set, so the later check can tell an
    // ignored click from an accepted one.
    service.setDraftMinutes(10);
    ASSERT_TRUE(show("TimerTab", 748, 246));
    click("chip_pomodoro");
    EXPECT_EQ(text("dialTime"), "25:00");
    EXPECT_TRUE(item("focusTitleField")->isVisible());
    EXPECT_FALSE(item("timerRuler")->isVisible());
    // The dial does nothing while the pomodoro is chosen.
    click(item("timerDial"), QPointF(150, 78));
    EXPECT_EQ(service.draftMinutes(), 10);
    click("chip_10 min");
    EXPECT_TRUE(item("timerRuler")->isVisible());
    // Switching between the chips only chooses a set-up; nothing runs until the start button is
    // clicked.
    EXPECT_EQ(service.timer().state.phase, CountdownTimer::Phase::idle);

    click("chip_pomodoro");
    click("timerStart");
    EXPECT_TRUE(service.timer().cycle);
    EXPECT_EQ(text("timerHeadline"), "Foco");
    EXPECT_EQ(shown("cycleProgress"), 1);
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(TimerViewsTest, theRulerFollowsTheDragFromItsStart)
{
    service.setDraftMinutes(25);
    ASSERT_TRUE(show("TimerTab", 748, 246));
    auto* ruler = item("timerRuler");
    ASSERT_TRUE(ruler);
    const QPoint from = ruler->mapToScene(QPointF(ruler->width() / 2, 32)).toPoint();
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, from);
    // The pointer moves in steps of 2 pixels up to 34, so the ruler sees a gradual drag. Going
    // right lowers the draft, here from 25 to 23.
    for (int dx = 4; dx <= 34; dx += 2) QTest::mouseMove(&harness.window(), from + QPoint(dx, 0), 5);
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, from + QPoint(34, 0));
    EXPECT_EQ(service.draftMinutes(), 23);
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(TimerViewsTest, theStopwatchKeepsLapsAndMarksThem)
{
    service.setMode(TimerMode::stopwatch);
    ASSERT_TRUE(show("TimerTab", 748, 246));
    EXPECT_EQ(text("stopwatchHint"), "Toque em Iniciar");
    click("round_Iniciar");
    // The laps last 10, 15 and 5 seconds, 30 in total. Closing the third opens a fourth, which
    // still reads 0:00.
    for (const double split : {10.0, 15.0, 5.0}) {
        scheduler.advance(split);
        click("round_Volta");
    }
    EXPECT_EQ(text("stopwatchTime"), "0:30");
    EXPECT_EQ(text("lapLine"), "Volta 4 0:00");
    EXPECT_FALSE(item("stopwatchHint")->isVisible());
    const auto laps = page.laps();
    ASSERT_EQ(laps.size(), 3);
    // Laps are listed newest first: 5 seconds is the fastest, 15 the slowest, and the 10 second
    // lap carries no mark.
    EXPECT_EQ(laps[0].toMap()["markText"], "Mais rápida");
    EXPECT_EQ(laps[1].toMap()["markText"], "Mais lenta");
    EXPECT_EQ(laps[2].toMap()["mark"], "");
    click("round_Zerar");
    EXPECT_TRUE(service.stopwatch().isIdle());
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(TimerViewsTest, theHomeCardAdaptsToItsTile)
{
    struct Row {
        int width, height;
        double idleRing, activeRing;
        bool titleLine;
    };
    // The heights 129 and 130 straddle a change of layout: one more pixel shrinks the idle ring
    // from 73 to 66.
    const Row rows[] = {{60, 60, 44, 44, false},  {120, 120, 64, 60, false}, {140, 129, 73, 69, false},
                        {140, 130, 66, 60, true}, {150, 150, 86, 80, true},  {320, 240, 120, 120, true}};
    for (const auto& row : rows) {
        EXPECT_EQ(page.homeRingSide(row.width, row.height, false), row.idleRing) << row.width << "x" << row.height;
        EXPECT_EQ(page.homeRingSide(row.width, row.height, true), row.activeRing) << row.width << "x" << row.height;
    }
    ASSERT_TRUE(show("TimerHomeCard", 160, 160));
    EXPECT_EQ(text("homeTime"), "25:00");
    click("homeStart");
    EXPECT_TRUE(service.timer().cycle);
    EXPECT_EQ(service.timer().state.total, 1500);
    EXPECT_TRUE(item("homeTitle")->isVisible());
    click("homePill");
    EXPECT_EQ(service.timer().state.phase, CountdownTimer::Phase::paused);
    // A click on the card away from the pill opens the tab.
    click(root, QPointF(10, 10));
    // Exactly one opening also shows that the earlier clicks on the start button and the pill did
    // not open the tab.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}
