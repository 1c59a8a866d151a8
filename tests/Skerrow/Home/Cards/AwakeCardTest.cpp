/*
 * Drives the stay-awake card on two levels: first the model's flags and texts, then the drawn QML
 * card with mouse clicks. The service under the card is the real one, with a store, a clock and an
 * inhibitor made for tests. Commands go in through the card or straight into the service; the
 * checks read the mode from the service, the hold from the inhibitor and the texts from the card.
 * Service and card share one manual scheduler, so time moves only where a test advances it.
 */
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "Skerrow/Home/Cards/AwakeCardModel.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// Holds whenever asked, as logind would.
class HeldInhibitor : public IdleInhibitor {
public:
    // The assignment is also the answer: with a reason set, held turns false and the caller gets
    // false, so a refused hold also drops one that stood before.
    bool hold() override { return held = !refused; }
    void release() override { held = false; }
    std::optional<IdleLockRefusal> refusal() const override { return refused; }
    bool held = false;
    /// Set: every hold is refused for this reason.
    std::optional<IdleLockRefusal> refused;
};

class AwakeCardTest : public testing::Test {
protected:
    Date now() const { return start + scheduler.now(); }
    const StayAwakeMode& mode() const { return service.mode(); }
    QStringList selectedChips() const
    {
        QStringList selected;
        for (const QVariant& chip : card.chips())
            if (chip.toMap().value("selected").toBool()) selected.append(chip.toMap().value("title").toString());
        return selected;
    }

    // The scheduler starts at zero, so ends are easy to read off: one hour later is 1700003600.
    // Members are built in this order and destroyed in reverse; the service needs the four above
    // it, and the card needs the service.
    const Date start{1700000000};
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    HeldInhibitor inhibitor;
    StayAwakeService service{
        {.defaults = defaults, .scheduler = scheduler, .now = [this] { return now(); }, .inhibitor = inhibitor}};
    AwakeCardModel card{service, scheduler};
};

}  // namespace

TEST_F(AwakeCardTest, theCardsSizePicksTheRowOrTheColumnAndWhatItHolds)
{
    // A mode with a time left: the wider columns join it to the state, the narrow one moves it to
    // the detail and the rows leave it out. Neighbouring cases enclose a limit: at height 200 the
    // header is there by 180 wide, the chips by 200.
    service.setMode(StayAwakeMode::hoursFrom(2, now()));
    const struct {
        double width, height;
        bool single, rowIsButton, header, chips, columnTile;
        const char* mainLine;
        const char* detail;
    } cases[] = {
        {170, 80, true, true, false, false, false, "Acordado", ""},
        {200, 80, true, false, false, false, false, "Acordado", ""},
        {150, 200, false, false, false, false, false, "Acordado", "2 h"},
        {180, 200, false, false, true, false, false, "Acordado · 2 h", ""},
        {200, 200, false, false, true, true, false, "Acordado · 2 h", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        card.setWidth(c.width);
        card.setHeight(c.height);
        EXPECT_EQ(card.single(), c.single);
        EXPECT_EQ(card.rowIsButton(), c.rowIsButton);
        EXPECT_EQ(card.showsHeader(), c.header);
        EXPECT_EQ(card.showsChips(), c.chips);
        EXPECT_EQ(card.showsColumnTile(), c.columnTile);
        EXPECT_EQ(card.mainLine().toStdString(), c.mainLine);
        EXPECT_EQ(card.detail().toStdString(), c.detail);
    }
    // Without a time left the narrow column shows the tile above the name.
    service.setMode(StayAwakeMode::forever_());
    card.setWidth(150);
    EXPECT_TRUE(card.showsColumnTile());
    EXPECT_EQ(card.detail(), "");
}

TEST_F(AwakeCardTest, aRefusedHoldShowsAsRefusedWithItsReasonNeverAsAwake)
{
    inhibitor.refused = IdleLockRefusal::noLogind;
    card.pick(0);
    // The refusal does not undo the choice: the mode keeps its end 1800 seconds ahead, with 0 as
    // its hours because half an hour has no whole one.
    ASSERT_EQ(mode(), StayAwakeMode::until(now() + 1800, 0));
    const char* const reason = "o logind não está rodando, o computador pode dormir";
    const struct {
        double width, height;
        std::string mainLine, detail;
    } cases[] = {
        {170, 80, "Recusado", ""},
        {150, 200, "Recusado", reason},
        {200, 200, std::string("Recusado · ") + reason, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        card.setWidth(c.width);
        card.setHeight(c.height);
        EXPECT_TRUE(card.refused());
        EXPECT_FALSE(card.on());
        EXPECT_EQ(card.mainLine().toStdString(), c.mainLine);
        EXPECT_EQ(card.detail().toStdString(), c.detail);
    }
    EXPECT_EQ(card.stateName().toStdString(), std::string("Recusado · ") + reason);
    EXPECT_EQ(card.pillTitle(), "Desligar") << "the mode asked for is still there to switch off";

    // No system bus: unavailable here.
    inhibitor.refused = IdleLockRefusal::noSystemBus;
    // Changing the fake tells nobody; the service has to ask again before the card can show the
    // new reason.
    service.evaluate();
    EXPECT_EQ(card.mainLine(), "Indisponível · sem o barramento do sistema, o computador pode dormir");
    card.turnOff();
    EXPECT_FALSE(card.refused());
    EXPECT_EQ(card.mainLine(), "Desligado");
}

TEST_F(AwakeCardTest, theToggleSwitchesOffWhateverIsSetElseKeepsAwakeOneHour)
{
    EXPECT_FALSE(card.on());
    EXPECT_EQ(card.pillTitle(), "Ligar");
    EXPECT_EQ(card.stateName(), "Desligado");
    card.flip();
    EXPECT_EQ(mode(), StayAwakeMode::until(now() + 3600, 1));
    EXPECT_TRUE(inhibitor.held);
    EXPECT_EQ(defaults.string(StayAwakeMode::defaultsKey), "until:1700003600:1") << "stored at once";
    EXPECT_EQ(card.pillTitle(), "Desligar");
    EXPECT_EQ(card.stateName(), "Ligado");
    EXPECT_EQ(selectedChips(), QStringList{"1 h"});
    card.flip();
    EXPECT_EQ(mode(), StayAwakeMode::off());
    EXPECT_FALSE(inhibitor.held);

    // Agent mode with no agent at work holds nothing, yet the pill offers to switch it off.
    service.setMode(StayAwakeMode::whileAgent());
    // on() tells whether a hold is in force, active() whether a mode is set. The pill and flip()
    // go by the mode, or the flip below would start an hour instead of ending the agent mode.
    EXPECT_FALSE(card.on());
    EXPECT_TRUE(card.active());
    EXPECT_EQ(card.pillTitle(), "Desligar");
    EXPECT_EQ(card.stateName(), "Desligado");
    card.flip();
    EXPECT_EQ(mode(), StayAwakeMode::off());
}

TEST_F(AwakeCardTest, aChipOrMenuEntryStartsItsDurationAndTheSelectedOneSwitchesOff)
{
    EXPECT_EQ(card.menu(), (QStringList{"30 min", "1 h", "2 h", "Até eu desligar", "Desligar"}));
    const QVariantList chips = card.chips();
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[3].toMap().value("symbol").toString(), "infinity");
    EXPECT_EQ(chips[3].toMap().value("title").toString(), "Até eu desligar");

    card.pick(0);
    EXPECT_EQ(mode(), StayAwakeMode::until(now() + 1800, 0));
    card.pick(2);
    EXPECT_EQ(mode(), StayAwakeMode::until(now() + 7200, 2));
    EXPECT_EQ(selectedChips(), QStringList{"2 h"});
    card.pick(2);
    EXPECT_EQ(mode(), StayAwakeMode::off()) << "the selected entry again";
    card.pick(3);
    EXPECT_EQ(mode(), StayAwakeMode::forever_());
    card.pick(4);
    EXPECT_EQ(mode(), StayAwakeMode::off()) << "Desligar";
    card.pick(4);
    EXPECT_EQ(mode(), StayAwakeMode::off()) << "Desligar when already off";
    // Just outside the menu's 0 to 4 on either side; both must leave the mode as it is.
    card.pick(-1);
    card.pick(5);
    EXPECT_EQ(mode(), StayAwakeMode::off()) << "no such entry";

    // A link's minutes carry no hours: the thirty-minute chip stands for them. Old stored ends carry 1 or 3.
    service.setMode(StayAwakeMode::until(now() + 90 * 60, 0));
    // Selection goes by the mode's hours, not by the time left: 90 minutes with 0 hours still
    // marks the first chip.
    EXPECT_EQ(selectedChips(), QStringList{"30 min"});
    service.setMode(StayAwakeMode::until(now() + 600, 3));
    // Ten minutes left with 3 as the hours: no chip stands for three hours, so none is marked.
    EXPECT_EQ(selectedChips(), QStringList{});
}

TEST_F(AwakeCardTest, theTimeLeftMovesEveryFifteenSecondsOpenHourlyClosedAndRightAfterTheEnd)
{
    card.setWidth(180);
    card.setHeight(200);
    service.setMode(StayAwakeMode::until(now() + 60 * 60, 1));
    QSignalSpy changed(&card, &AwakeCardModel::changed);

    // Closed: one look an hour, none before.
    scheduler.advance(AwakeCardModel::openRefresh);
    EXPECT_EQ(changed.count(), 0);

    card.setOpen(true);
    EXPECT_EQ(changed.count(), 1) << "opening shows the time left at once";
    // Fifteen seconds are gone, leaving 59 min 45 s; the text rounds up to the full hour.
    EXPECT_EQ(card.mainLine(), "Acordado · 1 h");
    scheduler.advance(AwakeCardModel::openRefresh);
    EXPECT_EQ(changed.count(), 2);

    // The service ends the mode at its end; the card looks again 50 ms later and reads it off.
    scheduler.advance(mode().end - now() - 1);
    EXPECT_EQ(card.mainLine(), "Acordado · 1 min");
    changed.clear();
    // The 1 reaches the end itself, the rest the card's own look just after it. Were the card to
    // look at the very end, it might still find the old mode.
    scheduler.advance(1 + AwakeCardModel::afterEnd);
    EXPECT_EQ(mode(), StayAwakeMode::off());
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(card.mainLine(), "Desligado");
    EXPECT_FALSE(card.on());

    // Closed again, quarter-hour steps stop.
    card.setOpen(false);
    changed.clear();
    // The hourly look goes on with the mode off: nothing one second short of it, one change when
    // it falls due.
    scheduler.advance(AwakeCardModel::closedRefresh - 1);
    EXPECT_EQ(changed.count(), 0);
    scheduler.advance(1);
    EXPECT_EQ(changed.count(), 1);
}

namespace {

// As members of the derived class, the harness and its QML go before the base's card and service,
// so no binding outlives the model.
class AwakeCardViewTest : public AwakeCardTest {
protected:
    QQuickItem* show(int width, int height)
    {
        // Set before loading, because the QML below resolves cardModel while it is created.
        harness.engine().rootContext()->setContextProperty("cardModel", &card);
        return root = harness.show("import QtQuick\nimport Skerrow.Home.Cards\nAwakeCard { model: cardModel }\n", width,
                                   height);
    }
    // Searches under the root of the last show(), so a pointer taken before another show() must
    // not be kept.
    QQuickItem* item(const char* name) { return findDrawn(root, QString::fromLatin1(name)); }
    bool visible(const char* name)
    {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    // A negative x means the centre of the target, which must not be null. The grab comes first so
    // that size and position are those of a drawn frame, and the point is mapped to the scene
    // because the click goes to the window.
    void click(QQuickItem* target, QPointF at = {-1, -1})
    {
        harness.grab();
        if (at.x() < 0) at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, target->mapToScene(at).toPoint());
    }

    DesignHarness harness;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(AwakeCardViewTest, aNarrowRowIsOneButtonAndAWideOneEndsWithThePill)
{
    ASSERT_TRUE(show(170, 80));
    EXPECT_TRUE(visible("awakeRow"));
    EXPECT_FALSE(visible("awakeColumn"));
    EXPECT_FALSE(visible("awakePill"));
    // Anywhere on the row, even over the texts.
    click(item("awakeRowState"));
    EXPECT_EQ(mode(), StayAwakeMode::until(now() + 3600, 1));
    EXPECT_EQ(item("awakeRowState")->property("text").toString(), "Acordado");

    ASSERT_TRUE(show(200, 80));
    EXPECT_FALSE(visible("awakeRowButton"));
    ASSERT_TRUE(visible("awakePill"));
    click(item("awakeRowState"));
    EXPECT_NE(mode(), StayAwakeMode::off()) << "the row itself is no button";
    click(item("awakePill"));
    EXPECT_EQ(mode(), StayAwakeMode::off());
}

TEST_F(AwakeCardViewTest, aTallCardShowsTheHeaderAndChipsWhereTheyFit)
{
    ASSERT_TRUE(show(200, 200));
    EXPECT_TRUE(visible("awakeColumn"));
    EXPECT_TRUE(visible("awakeHeader"));
    EXPECT_FALSE(visible("awakeHeaderOff")) << "nothing to switch off";
    EXPECT_FALSE(visible("awakeColumnPill"));
    ASSERT_TRUE(visible("awakeChip_1"));
    click(item("awakeChip_1"));
    EXPECT_EQ(mode(), StayAwakeMode::until(now() + 3600, 1));
    EXPECT_EQ(item("awakeState")->property("text").toString(), "Acordado · 1 h");
    ASSERT_TRUE(visible("awakeHeaderOff"));
    click(item("awakeHeaderOff"));
    EXPECT_EQ(mode(), StayAwakeMode::off());

    ASSERT_TRUE(show(150, 200));
    EXPECT_FALSE(visible("awakeHeader"));
    EXPECT_FALSE(visible("awakeChips"));
    ASSERT_TRUE(visible("awakeColumnPill"));
    click(item("awakeColumnPill"));
    EXPECT_EQ(mode(), StayAwakeMode::until(now() + 3600, 1));
    EXPECT_EQ(item("awakeDetail")->property("text").toString(), "1 h");
    EXPECT_TRUE(visible("awakeDetail"));
}

TEST_F(AwakeCardViewTest, theRightClickMenuOffersTheDurationsAndSwitchingOff)
{
    ASSERT_TRUE(show(200, 200));
    harness.grab();
    QTest::mouseClick(&harness.window(), Qt::RightButton, {}, QPoint(100, 60));
    QQuickItem* entry = nullptr;
    // The menu may take some frames to open. The search starts at the window's content because a
    // menu may be drawn outside the card's root, and the height must be there before click() can
    // aim at the centre.
    ASSERT_TRUE(waitUntil([&] {
        entry = findDrawn(harness.window().contentItem(), QStringLiteral("awakeMenu_3"));
        return entry && entry->isVisible() && entry->height() > 0;
    }));
    click(entry);
    EXPECT_EQ(mode(), StayAwakeMode::forever_());
}
