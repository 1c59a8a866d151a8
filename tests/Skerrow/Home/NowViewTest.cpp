/*
 * Drives the Home view in a real window and checks what it draws against its model and the
 * preferences. A shared fixture stores a full grid of five cards, puts the model in the QML
 * context and turns time by hand; derived fixtures add edit mode and then the widget gallery.
 * Control runs both ways: tests change preferences or the model and wait for the view, or send
 * pointer, wheel and accessibility events and read what was stored. The view updates through the
 * event loop, so a test calls show() first and then waits for a state before it measures or
 * clicks.
 */
#include "Skerrow/Home/Cards/AgentsCardModel.h"
#include "Skerrow/Home/Cards/StackCardModel.h"
#include "Skerrow/Home/Cards/SystemCardModel.h"
#include "Skerrow/Home/Cards/UsageCardModel.h"
#include "Skerrow/Home/HomeModel.h"

#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/SkerrowKit/Features/Home/GridNotation.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PreferenceFollow.h"
#include "tests/support/QtTestSupport.h"

#include <QAccessible>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// These macros are for QML modules linked as static plugins. They refer to the plugin by name, so
// the linker keeps it and the `import` lines in the QML text find their modules at run time.
Q_IMPORT_QML_PLUGIN(Skerrow_HomePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_Home_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;

namespace {

// In UTC this is 08:00 in the morning, as 1,800,000,000 leaves 28,800 when divided by 86,400. An
// event one hour later is therefore still today's and one 86,400 seconds later is tomorrow's.
constexpr Date start{1'800'000'000};

// The island is a plain object with just the properties the tests switch. Several tests adapt this
// text by replacing exact pieces such as `height: 220`, `NowView {` or the `contentVisible` line.
// A replacement that finds nothing changes nothing and reports nothing, so the wording here and in
// those calls has to stay in step.
const QByteArray nowView = R"(
import QtQuick
import Skerrow.Home
NowView {
    width: 740
    height: 220
    home: testHome
    island: QtObject {
        property string islandSize: "normal"
        property bool editingHome: false
        property bool homeGallery: false
        property bool expanded: true
        property bool contentVisible: true
    }
}
)";

// Builds a request in which just the id varies, as the tests tell one request from another by it.
PendingPermission request(std::string id)
{
    PendingPermission pending;
    pending.id = std::move(id);
    pending.tool = "Bash";
    pending.project = "brimlet";
    pending.detail = "ls";
    return pending;
}

}  // namespace

// Home over preferences held in memory. The five cards fill a grid of 6 by 2 to the last cell:
// music takes 6 cells, calendar and usage 2 each, timer and agents 1 each, 12 in all. A card that
// moves or widens must therefore push another aside. Members are destroyed in reverse order, so
// the follower goes before the model its callback calls, and the harness before both.
class NowViewTest : public testing::Test {
protected:
    NowViewTest()
    {
        prefs().set("homeWidgets", "music,calendar,timer,agents,usage");
        prefs().set("homeCustomized", true);
        prefs().set("homeGrid",
                    GridNotation::storedText(GridNotation::cards(
                        {"music 3x2@0,0", "calendar 2x1@3,0", "timer 1x1@5,0", "agents 1x1@3,1", "usage 2x1@4,1"})));
        // Access is granted with no events. Without access the calendar card gives way to a strip,
        // and an event close at hand would put the meeting pane in the grid's place.
        model.setCalendar(true, {});
        harness.engine().rootContext()->setContextProperty("testHome", &model);
    }

    Preferences& prefs() { return harness.preferences(); }

    /// Home 740 by 220 points, at the top-left corner of a window that may leave room beyond it.
    QQuickItem* show(int windowWidth = 740, int height = 220)
    {
        // At the default width NowView is the top item. Any other width wraps it in an Item,
        // closed by the brace added at the end, and then looks it up by name; the view itself
        // stays 740 wide. In both cases `root` is the view, so tests read it in the same way.
        QByteArray qml = nowView;
        qml.replace("height: 220", "height: " + QByteArray::number(height));
        if (windowWidth == 740) return root = harness.show(qml, 740, height);
        qml.replace("NowView {", "Item { NowView {").append("}\n");
        QQuickItem* outer = harness.show(qml, windowWidth, height);
        return root = outer ? test::findDrawn(outer, QStringLiteral("nowView")) : nullptr;
    }

    // Searches below the view last shown, so show() has to come first. The result can be null.
    QQuickItem* item(const char* name) { return test::findDrawn(root, QString::fromLatin1(name)); }

    QRectF frameOf(const char* name)
    {
        // The position is relative to the item's parent: a card's lies in the grid, a remove
        // badge's in its card. A missing or hidden item gives an empty rectangle, so a wait for a
        // given frame, or for a width above zero, also waits for the item to be visible.
        auto* found = item(name);
        if (!found || !found->isVisible()) return {};
        return {found->x(), found->y(), found->width(), found->height()};
    }

    bool visible(const char* name)
    {
        // isVisible() takes the ancestors into account, so an item in a hidden parent counts as
        // hidden. Opacity plays no part: an item that is fading out still counts as visible.
        auto* found = item(name);
        return found && found->isVisible();
    }

    QQuickItem* root = nullptr;

    // The view goes before the model it shows.
    MemoryPreferences preferences;
    test::ManualScheduler scheduler;
    // The base of the model's clock. The scheduler's time is added to it, so one call to advance()
    // moves the clock and fires the timers together.
    Date now = start;
    HomeModel model{preferences, scheduler, [this] { return now + scheduler.now(); }};
    // As the graph puts it on the route.
    test::PreferenceFollow follow{preferences, HomeModel::preferenceKeys, [this] { model.preferencesChanged(); }};
    test::DesignHarness harness{&preferences};
};

TEST_F(NowViewTest, drawsEachCardAtItsCellsMeasuredFromTheSpace)
{
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return model.measured(); }));
    EXPECT_DOUBLE_EQ(model.cellWidth(), (740.0 - 5 * 8) / 6);
    EXPECT_DOUBLE_EQ(model.cellHeight(), (220.0 - 8) / 2);
    // With five gaps of 8 points, a cell is 700 / 6 = 116.67 wide; with one gap it is 212 / 2 =
    // 106 high. A span of several cells also covers the gaps between them, so music is 3 * 116.67
    // + 16 = 366 wide and 220 high, and the timer in column 5 starts at 5 * 124.67 = 623.33.
    const double cw = model.cellWidth(), ch = model.cellHeight();
    const struct {
        const char* card;
        QRectF frame;
    } cases[] = {
        {"homeCard_music", {0, 0, 3 * cw + 16, 2 * ch + 8}},
        {"homeCard_calendar", {3 * (cw + 8), 0, 2 * cw + 8, ch}},
        {"homeCard_timer", {5 * (cw + 8), 0, cw, ch}},
        {"homeCard_agents", {3 * (cw + 8), ch + 8, cw, ch}},
        {"homeCard_usage", {4 * (cw + 8), ch + 8, 2 * cw + 8, ch}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(test::waitUntil([&] { return frameOf(c.card) == c.frame; })) << c.card;
    }
    EXPECT_FALSE(visible("homeCard_weather"));
    EXPECT_FALSE(visible("homeTopStrip"));
}

TEST_F(NowViewTest, aCellTooSmallForItsContentShowsTheWidgetsSymbolAndOnlyThere)
{
    // Rows 71 points high: the calendar's list needs 80.
    ASSERT_TRUE(show(740, 150));
    // The absence of a symbol means something just when the low rows are already in force, so the
    // calendar's height is awaited first.
    ASSERT_TRUE(test::waitUntil([&] { return frameOf("homeCard_calendar").height() == (150.0 - 8) / 2; }));
    // Looks inside one card. Null means that no symbol was made for it, which is what the negative
    // checks below ask for.
    auto glyphOf = [&](const char* card) { return test::findDrawn(item(card), QStringLiteral("homeCardGlyph")); };
    ASSERT_TRUE(test::waitUntil([&] { return glyphOf("homeCard_calendar"); }));
    EXPECT_TRUE(glyphOf("homeCard_calendar")->isVisible());
    EXPECT_FALSE(glyphOf("homeCard_timer")) << "its content fits";
    EXPECT_FALSE(glyphOf("homeCard_music"));
    EXPECT_FALSE(glyphOf("homeCard_weather")) << "nor is it made for a card off the grid";
}

TEST_F(NowViewTest, theAgentsAndUsageCardsDrawTheModelsHomeCarries)
{
    AgentsCardModel agents{[] {}};
    UsageCardModel usage{[] {}};
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_agents") && visible("homeCard_usage"); }));
    // Before the composition root hands them on, the cards draw without a model.
    EXPECT_TRUE(visible("agentsCard"));
    // Nothing has sized the model so far, so a width found later must come from the card that took
    // it over.
    EXPECT_EQ(agents.width(), 0);

    model.setCards({.agents = &agents, .usage = &usage});
    // Each card sizes its own model, so the model measured to the card is the one it draws.
    ASSERT_TRUE(test::waitUntil([&] {
        // The width above zero matters: a hidden or missing card gives a width of 0, and 0 == 0
        // would end the wait too early.
        return agents.width() > 0 && agents.width() == frameOf("homeCard_agents").width() &&
               usage.width() == frameOf("homeCard_usage").width();
    }));
    EXPECT_TRUE(visible("agentsEmpty"));
    EXPECT_TRUE(visible("usageCard"));
}

TEST_F(NowViewTest, theSystemCardAndTheStackDrawTheirModelsAndTheStackBuildsItsMembersCards)
{
    prefs().set("homeWidgets", "stack,system");
    prefs().set("homeGrid", GridNotation::storedText(GridNotation::cards({"stack 3x2@0,0", "system 2x2@3,0"})));
    // System appears twice, as a card of its own and as the stack's first member, so two cards
    // share one model.
    prefs().set("stackMembers", "system,usage");
    int reads = 0;
    // The readers give fixed or counted values, so the model can sample without reading the
    // machine's real figures.
    SystemCardModel system{
        {.scheduler = scheduler,
         .readers = {.ticks = [&]() -> std::optional<CPUTicks> { return CPUTicks{.idle = std::uint64_t(++reads)}; },
                     .memory = [] { return 42.5; },
                     .disk = [] { return 10.0; }},
         .bluetoothEnabled = [] { return false; },
         .readAccessories = {}}};
    StackCardModel stack{prefs()};
    UsageCardModel usage{[] {}};
    // Both models are told that they are open before any view exists. From here on, whether the
    // system model samples depends on its cards being on screen.
    system.setOpen(true);
    stack.setOpen(true);
    model.setCards({.usage = &usage, .system = &system, .stack = &stack});
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_stack") && visible("homeCard_system"); }));
    EXPECT_TRUE(visible("stackMember_system")) << "the stack's first member";
    EXPECT_TRUE(system.sampling()) << "both system cards are on screen";
    EXPECT_EQ(item("systemCard")->property("model").value<QObject*>(), &system);

    // The event goes straight to the window, at a point inside the stack so that it is delivered
    // there. A vertical delta of -120 is one notch of a wheel, and one notch moves the stack on by
    // one member, from system to usage.
    const QPointF centre = item("homeCard_stack")->mapToScene(QPointF(40, 40));
    QWheelEvent notch(centre, centre, {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&harness.window(), &notch);
    EXPECT_EQ(stack.shown(), "usage");
    ASSERT_TRUE(test::waitUntil([&] { return visible("stackMember_usage") && !visible("stackMember_system"); }));

    // Edit mode puts the members' menu button on the stack's corner.
    root->property("island").value<QObject*>()->setProperty("editingHome", true);
    ASSERT_TRUE(test::waitUntil([&] { return visible("stackEditMenu"); }));

    // Home off screen: no card samples.
    root->setVisible(false);
    // The model is still set to open, so it is the cards leaving the screen that stops the
    // sampling.
    ASSERT_TRUE(test::waitUntil([&] { return !system.sampling(); }));
}

TEST_F(NowViewTest, aVerificationCodeAboveTheTabSharesThePageWithTheGrid)
{
    // The island's code banner, and what it leaves of a normal island's page under the news and the strip.
    QByteArray qml = nowView;
    // Declares the `pages.otp.code` path before the QML is compiled, as the view can follow just a
    // property that exists. The usual text lacks it, so the other tests run the view on an island
    // without pages.
    qml.replace("property bool contentVisible: true",
                "property bool contentVisible: true\n"
                "        property QtObject pages: QtObject {\n"
                "            property QtObject otp: QtObject { property string code: \"\" }\n"
                "        }");
    qml.replace("height: 220", "height: 89");
    ASSERT_TRUE(root = harness.show(qml, 740, 89));
    QObject* otp = root->property("island")
                       .value<QObject*>()
                       ->property("pages")
                       .value<QObject*>()
                       ->property("otp")
                       .value<QObject*>();
    ASSERT_TRUE(otp);
    // A layout that is held back gives no signal, so the event loop runs for a moment in which an
    // unwanted one could appear.
    QTest::qWait(20);
    EXPECT_FALSE(model.measured()) << "a page this low, with nothing above it, is not laid out yet";

    otp->setProperty("code", "482913");
    ASSERT_TRUE(test::waitUntil([&] { return model.measured() && visible("homeCard_music"); }));
    const QRectF music = frameOf("homeCard_music");
    EXPECT_LE(music.bottom(), 89) << "the cards fit what is left";
    // 89 - 8 = 81, so the two rows are 40.5 points each: the grid keeps both rows and its usual
    // gap even on so low a page.
    EXPECT_DOUBLE_EQ(model.cellHeight(), (89.0 - 8) / 2);

    otp->setProperty("code", "");
    ASSERT_TRUE(test::waitUntil([&] { return !model.measured(); }));
}

TEST_F(NowViewTest, aPreferencesEditFromOutsideRelaysOutAtOnce)
{
    ASSERT_TRUE(show());
    // A grid that no longer fits and a widget taken out of the list.
    prefs().set("homeWidgets", "music,timer,agents");
    // In a grid of 6 by 2 the timer's 4 by 4 at column 9 cannot stand, and agents lies over music.
    // Weather has a place in this text but is missing from the list written before it, so three
    // cards are drawn and not four.
    prefs().set("homeGrid", GridNotation::storedText(GridNotation::cards(
                                {"music 3x2@0,0", "timer 4x4@9,9", "agents 2x2@1,1", "weather 2x1@0,0"})));
    ASSERT_TRUE(test::waitUntil([&] { return !visible("homeCard_calendar") && visible("homeCard_timer"); }));
    EXPECT_EQ(model.cards().size(), 3u);
    for (const char* card : {"homeCard_music", "homeCard_timer", "homeCard_agents"}) {
        const QRectF frame = frameOf(card);
        ASSERT_TRUE(test::waitUntil([&] {
            const QRectF f = frameOf(card);
            // The hundredth of a point absorbs rounding, as cell widths are fractions such as
            // 116.67. The frame is read anew at each try because the cards may still be moving.
            return f.right() <= 740.01 && f.bottom() <= 220.01 && f.left() >= 0 && f.top() >= 0;
        })) << card
            << " " << frame.x() << "," << frame.y();
    }
    prefs().set("homeGrid", "{broken");
    ASSERT_TRUE(test::waitUntil([&] { return model.cards().size() == 3u; })) << "unreadable text: the default layout";
}

TEST_F(NowViewTest, aWaitingRequestTakesTheTabUntilItIsAnswered)
{
    ASSERT_TRUE(show());
    model.setPendingPermissions({request("r1"), request("r2")});
    ASSERT_TRUE(test::waitUntil([&] { return visible("approvalSlot"); }));
    EXPECT_FALSE(visible("homeCard_music")) << "the grid is replaced";
    // Two requests are waiting, and the slot shows the first of them while the count covers both.
    EXPECT_EQ(model.leading(), "approval");
    EXPECT_EQ(model.requestCount(), 2);
    // Kept so that the pointers can be compared: the same item with another id would mean that the
    // card was reused, and anything begun on it could pass to the next request.
    auto* first = item("approvalSlot");
    EXPECT_EQ(first->property("requestID").toString(), "r1");

    model.setPendingPermissions({request("r3")});
    ASSERT_TRUE(test::waitUntil([&] {
        auto* next = item("approvalSlot");
        return next && next != first && next->property("requestID").toString() == "r3";
    })) << "a new request is a new card";

    model.setPendingPermissions({});
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_music") && !visible("approvalSlot"); }));
}

TEST_F(NowViewTest, anImminentMeetingLeadsAndPostponingHidesItFiveMinutes)
{
    CalendarEvent event;
    event.id = "standup";
    event.title = "Daily";
    // 600 seconds ahead, which the badge gives as 10 minutes.
    event.start = start + 600;
    event.end = event.start + 900;
    model.setCalendar(true, {event});
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return visible("meetingSlot"); }));
    EXPECT_EQ(model.meetingBadge(), "EM 10 MIN");

    // A request still wins over the meeting.
    model.setPendingPermissions({request("r1")});
    ASSERT_TRUE(test::waitUntil([&] { return visible("approvalSlot") && !visible("meetingSlot"); }));
    model.setPendingPermissions({});
    ASSERT_TRUE(test::waitUntil([&] { return visible("meetingSlot"); }));

    auto* postpone = item("postponeButton");
    ASSERT_TRUE(postpone);
    // The click is aimed at window coordinates worked out from the button's size. Before the
    // layout is done that size is 0 and the point would be wrong, and a button that is not enabled
    // would ignore the click.
    ASSERT_TRUE(test::waitUntil([&] { return postpone->width() > 0 && postpone->isEnabled(); }));
    const QPoint centre = postpone->mapToScene(QPointF(postpone->width() / 2, postpone->height() / 2)).toPoint();
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre);
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_music"); }));
    EXPECT_EQ(model.leading(), "");

    // The clock moves every 15 s while the island is open; the meeting returns once the five minutes are over.
    scheduler.advance(285);
    EXPECT_EQ(model.leading(), "");
    scheduler.advance(15);
    // Postponed at 0, the meeting is held back for 300 seconds. The clock stood at 285, one step
    // short, and now reaches 300; the start at 600 is then 300 seconds away, so the badge returns
    // with 5 minutes.
    EXPECT_EQ(model.leading(), "meeting");
    EXPECT_EQ(model.meetingBadge(), "EM 5 MIN");
}

TEST_F(NowViewTest, theMeetingSharesItsRowWithTodaysListFromTwoEventsOn)
{
    // Which events are today's depends on the time zone, so it is fixed here. The clock stands at
    // 08:00 UTC, and the events used below start at 08:05, at 09:00 and at 08:00 on the next day.
    model.setLocalCalendar(*Calendar::inTimeZone("UTC"));
    // The text is constant, so the later check for `09:00` shows that this format reaches the
    // list, not that the hour was worked out.
    model.setTimeFormat([](Date) { return std::string("09:00"); });
    const auto event = [](std::string id, TimeInterval from) {
        CalendarEvent meeting;
        meeting.id = meeting.title = std::move(id);
        meeting.start = start + from;
        meeting.end = meeting.start + 1800;
        return meeting;
    };
    // Looks the slot up at each call, so it stays right if the meeting's card is made anew when
    // the calendar changes.
    const auto tint = [&] { return item("meetingSlot")->property("tint").value<QColor>(); };
    const QColor blue = harness.theme().palette()->blue();
    model.setCalendar(true, {event("Daily", 300)});
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return visible("meetingSlot"); }));
    EXPECT_EQ(frameOf("meetingPane").width(), 740) << "alone, the meeting takes the whole row";
    EXPECT_FALSE(visible("todaySlot"));
    // rgb() leaves the alpha out of the comparison, so the colour and the half transparency are
    // checked apart.
    EXPECT_EQ(tint().rgb(), blue.rgb()) << "a calendar without a colour gives the theme's blue";
    EXPECT_NEAR(tint().alphaF(), 0.5, 0.01);

    // A later meeting today, and one tomorrow that is not today's; the first in a calendar of its own colour.
    model.setCalendarColors({{"work", 0xCC3300}});
    auto daily = event("Daily", 300);
    daily.calendarID = "work";
    model.setCalendar(true, {daily, event("Revisão", 3600), event("Amanhã", 86400)});
    ASSERT_TRUE(test::waitUntil([&] { return visible("todaySlot"); }));
    // 740 less a gap of 12 leaves 728, shared as 436.8 for the meeting and 291.2 for the list.
    EXPECT_DOUBLE_EQ(frameOf("meetingPane").width(), (740 - 12) * 0.6);
    const QRectF list = frameOf("todayPane");
    EXPECT_DOUBLE_EQ(list.width(), (740 - 12) * 0.4);
    EXPECT_DOUBLE_EQ(list.right(), 740) << "12 points after the meeting";
    const QVariantList today = model.property("todayEvents").toList();
    ASSERT_EQ(today.size(), 2);
    EXPECT_EQ(today[1].toMap()["title"].toString(), "Revisão");
    EXPECT_EQ(today[1].toMap()["time"].toString(), "09:00");
    EXPECT_EQ(tint().rgb(), QColor(0xCC, 0x33, 0x00).rgb()) << "the meeting wears its calendar's colour";
    EXPECT_EQ(today[0].toMap()["color"].value<QColor>(), QColor(0xCC, 0x33, 0x00));
    // The second event has no calendarID, so no colour belongs to it. The model marks this with a
    // fully transparent colour, which the view can tell apart from a real black.
    EXPECT_EQ(today[1].toMap()["color"].value<QColor>().alpha(), 0) << "none: the list draws the theme's blue";
}

TEST_F(NowViewTest, theMusicCardWearsTheTintOfTheTracksArtwork)
{
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The cover is handed over while no media is present, so the first reading shows that artwork
    // by itself does not tint the card.
    model.setArtwork(red);
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return visible("musicContent"); }));
    // Near the card's top-left corner, where the diagonal fill is most the tint's; away from the title.
    const auto corner = [&] {
        // Each call takes a fresh picture of the window, so the wait below sees the colour as it
        // changes and not one early frame.
        const QRectF card = frameOf("homeCard_music");
        return harness.grab().pixelColor(QPoint(int(card.x() + 24), int(card.y() + 24)));
    };
    const QColor plain = corner();
    // The limits are loose so that they do not depend on the theme's exact shades: less than 16
    // levels between red and blue passes as neutral, and more than 40 above both other channels
    // passes as red.
    EXPECT_LT(std::abs(plain.red() - plain.blue()), 16) << "no track, no tint";

    model.setMedia(true, false);
    ASSERT_TRUE(test::waitUntil([&] {
        const QColor tinted = corner();
        return tinted.red() > tinted.green() + 40 && tinted.red() > tinted.blue() + 40;
    })) << "a dark red from a red cover";
}

TEST_F(NowViewTest, joiningAMeetingOpensItsCallAndLeavesItOnTheStripUntilItEnds)
{
    CalendarEvent call;
    call.id = "planning";
    call.title = "Planejamento";
    call.start = start + 300;
    call.end = call.start + 1800;
    call.notes = "Link: https://meet.google.com/abc-defg-hij";
    // The same event without notes, hence without a link. It ends at 7500 on the test's clock,
    // well after the last step at 675, so it does not run out during the test.
    CalendarEvent room = call;
    room.id = "room";
    room.title = "Sala 2";
    room.end = call.start + 7200;
    room.notes.reset();
    model.setCalendar(true, {call});
    QSignalSpy joins(&model, &HomeModel::joinRequested);
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return visible("meetingSlot"); }));
    auto* join = item("joinButton");
    // As with any click by coordinates, the button needs its size first; otherwise the point
    // computed below would be its corner.
    ASSERT_TRUE(test::waitUntil([&] { return join->width() > 0 && join->isEnabled(); }));
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                      join->mapToScene(QPointF(join->width() / 2, join->height() / 2)).toPoint());
    ASSERT_EQ(joins.size(), 1);
    // The id is made of the event's id and its start in whole seconds,
    // `meeting-planning@1800000300` here. The same event at another start would give another id,
    // so joining one occurrence does not stand for the next.
    EXPECT_EQ(joins[0][0].toString(),
              QString::fromStdString("meeting-planning@" + std::to_string(std::int64_t(call.start.secondsSince1970))));
    // The notes hold the word `Link: ` in front of the address; just the address is passed on.
    EXPECT_EQ(joins[0][1].toString(), "https://meet.google.com/abc-defg-hij");
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_music"); })) << "joined: out of the urgent pane";

    // Once it has begun it is live, on the strip, whose tap goes back to the call.
    scheduler.advance(300);
    // The clock is now at 300, the very start of the call. Without the earlier join the meeting
    // would still be in its five minutes of grace and would take the page; joined, it goes to the
    // strip at once.
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeTopStrip"); }));
    EXPECT_EQ(model.leading(), "") << "not imminent again until it ends";
    EXPECT_EQ(model.stripHelp(), "Volta para a chamada");
    EXPECT_EQ(model.stripHint(), "Volta para a chamada");
    auto* strip = item("joinLiveButton");
    ASSERT_TRUE(strip && strip->isEnabled());
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {},
                      strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2)).toPoint());
    EXPECT_EQ(joins.size(), 2);

    // Without a link there is nothing to join: no "Entrar", and the strip's help names the meeting.
    room.start = start + 360;
    // The clock stands at 300 and this meeting starts at 360, so it is one minute away and leads
    // the page. It has not been joined, so nothing keeps it out.
    model.setCalendar(true, {room});
    ASSERT_TRUE(test::waitUntil([&] { return visible("meetingSlot"); }));
    EXPECT_FALSE(item("joinButton")->isVisible());
    // Called on the model because there is no button to press. The count of join signals, still 2
    // at the end, shows that none was sent.
    model.joinMeeting();
    EXPECT_EQ(model.leading(), "meeting") << "joining without a link changes nothing";
    // This brings the clock to 675, which is 315 seconds after the start at 360 and so beyond the
    // 300 seconds of grace.
    scheduler.advance(375);  // past its five minutes of grace: live
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeTopStrip"); }));
    EXPECT_FALSE(item("joinLiveButton")->isEnabled());
    EXPECT_EQ(model.stripHelp(), "Sala 2");
    EXPECT_EQ(model.stripHint(), "");
    EXPECT_EQ(joins.size(), 2);
}

TEST_F(NowViewTest, aLiveMeetingOrMissingAccessShowsTheStripButNotInEditMode)
{
    CalendarEvent event;
    event.id = "review";
    event.title = "Revisão";
    // The meeting began 900 seconds ago, beyond the 300 seconds in which it would still take the
    // page, so it belongs on the strip.
    event.start = start - 900;
    event.end = start + 900;
    model.setTimeFormat([](Date) { return std::string("10:30"); });
    model.setCalendar(true, {event});
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeTopStrip"); }));
    EXPECT_EQ(model.strip(), "meeting");
    EXPECT_EQ(model.stripTitle(), "Em reunião · Revisão");
    EXPECT_EQ(model.stripDetail(), "acaba 10:30");
    EXPECT_LT(frameOf("homeCard_music").height(), 220 - 34) << "the grid gives the strip its row";
    // Read while the strip is up and the grid is the lower for it. Hiding the view takes its items
    // off screen, and a layout measured in that state would give another height.
    const double gridHeight = model.gridHeight();
    root->setVisible(false);
    EXPECT_EQ(model.gridHeight(), gridHeight) << "hidden, as the open island is while closed, it keeps its grid";
    root->setVisible(true);

    EXPECT_EQ(model.stripDay(), "") << "the day belongs to the access strip";

    // Gives the proper text just for the model's own present moment; the clock has not been
    // advanced, so that is still `now`. Asked about any other date, the strip would show a
    // question mark.
    model.setDayFormat([this](Date day) { return day == now ? std::string("ter. 15") : std::string("?"); });
    model.setCalendar(false, {});
    ASSERT_TRUE(test::waitUntil([&] { return model.strip() == "calendarAccess"; }));
    EXPECT_FALSE(visible("homeCard_calendar")) << "the card that cannot show anything gives way to the strip";
    EXPECT_TRUE(visible("allowCalendarButton"));
    EXPECT_EQ(item("stripDay")->property("text").toString(), "TER. 15") << "the view's day, upper-cased";

    // Access is still refused here. In edit mode the calendar returns all the same, because a card
    // has to be on the grid to be moved, and the strip leaves its row to the grid.
    model.setEditing(true);
    ASSERT_TRUE(test::waitUntil([&] { return !visible("homeTopStrip") && visible("homeCard_calendar"); }));
}

TEST_F(NowViewTest, theIdlePlayerAtOpeningKeepsMusicOutUntilTheNextOpening)
{
    // The fixture sets this to true, which keeps the music card in place even with an idle player.
    // With false, its place depends on whether something plays when the island opens.
    prefs().set("homeCustomized", false);
    ASSERT_TRUE(show());
    auto* island = root->property("island").value<QObject*>();
    island->setProperty("expanded", false);
    ASSERT_TRUE(test::waitUntil([&] { return model.measured() && !visible("homeCard_music"); }));
    std::vector<std::optional<NowCard>> told;
    QObject listener;  // ends the connection with the test, before the view leaves the screen
    // `listener` is declared after `told` and so destroyed before it, which ends the connection
    // while the vector still exists.
    QObject::connect(&model, &HomeModel::showingChanged, &listener, [&](auto showing) { told.push_back(showing); });

    model.setMedia(true, false);
    // Placement is asked of the model and not of the view: the track has started, yet the layout
    // chosen at the last opening still holds.
    EXPECT_FALSE(model.slot(HomeWidget::music)->placed()) << "a track that starts while open does not jump the grid";
    EXPECT_EQ(model.showing(), std::nullopt) << "only a drawn music card counts";

    // The change from closed to expanded counts as the next opening. The player is looked at
    // again, finds a track, and music gets its place.
    island->setProperty("expanded", true);
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_music"); }));
    EXPECT_EQ(model.showing(), NowCard::music);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), NowCard::music);
}

TEST_F(NowViewTest, editsWriteTheGridAndTheListBackToThePreferences)
{
    ASSERT_TRUE(show());
    // In the fixture's grid agents stands at column 3, row 1, so this move also has to find agents
    // another place.
    model.moveCard("timer", 3, 1);
    auto stored = [&] { return GridNotation::texts(HomeGrid::fromStored(prefs().string("homeGrid"))->items); };
    EXPECT_NE(std::find(stored().begin(), stored().end(), "timer 1x1@3,1"), stored().end());
    ASSERT_TRUE(test::waitUntil([&] { return frameOf("homeCard_timer").y() > 0; })) << "the view follows";

    model.removeCard("agents");
    EXPECT_EQ(prefs().string("homeWidgets"), "music,calendar,timer,usage");
    ASSERT_TRUE(test::waitUntil([&] { return !visible("homeCard_agents"); }));

    // A removed widget leaves the order of the others as it was, and one turned on goes to the end
    // of the list, so weather follows usage and does not take the place agents had.
    model.toggleWidget("weather");
    EXPECT_EQ(prefs().string("homeWidgets"), "music,calendar,timer,usage,weather");
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_weather"); }));
    EXPECT_EQ(prefs().boolean("homeCustomized"), true);

    // A name from nowhere changes nothing.
    const auto before = prefs().string("homeGrid");
    model.moveCard("nothing", 0, 0);
    model.removeCard("");
    EXPECT_EQ(prefs().string("homeGrid"), before);
}

namespace {

// Gives a point in the window. The mapping includes the rotation and scale of each parent, so it
// also holds for a card that is rocking and for the badge on it. The item has to exist; null is
// not tested.
QPoint centreOf(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

/// A pointer drag in eight steps, as a hand moves: press, moves `step` milliseconds apart by the events' own
/// clock, a rest of `rest` milliseconds where it ends, release.
void drag(QWindow* window, QPoint from, QPoint by, int step = 16, int rest = 500)
{
    // Intermediate points are rounded, but the eighth step lands exactly on `from + by`. The rest
    // before the release takes the speed out of the gesture: a release in motion can carry a
    // resize further than the distance moved, which would make the expected cell depend on timing.
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(window, from + by * i / 8, step);
    QTest::mouseMove(window, from + by, rest);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + by, 1);
}

}  // namespace

TEST_F(NowViewTest, aLongPressOrTheMenuEntersEditModeButAPressThatWandersDoesNot)
{
    ASSERT_TRUE(show());
    // The press point is worked out once and used for several gestures, so music needs its full
    // width of 366 first.
    ASSERT_TRUE(test::waitUntil(
        [&] { return model.measured() && frameOf("homeCard_music").width() == 3 * model.cellWidth() + 16; }));
    auto* island = root->property("island").value<QObject*>();
    const QPoint music = centreOf(item("homeCard_music"));

    // Held, but moved 20 points: not a long press.
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, music);
    QTest::mouseMove(&harness.window(), music + QPoint(20, 0));
    // The button stays down after the move, so a press timer that the move failed to cancel has
    // its chance to fire.
    QTest::qWait(800);
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, music + QPoint(20, 0));
    EXPECT_FALSE(island->property("editingHome").toBool());

    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, music);
    ASSERT_TRUE(test::waitUntil([&] { return island->property("editingHome").toBool(); }));
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, music);
    EXPECT_TRUE(visible("removeBadge_music") && visible("resizeHandle_music"));

    island->setProperty("editingHome", false);
    ASSERT_TRUE(test::waitUntil([&] { return !visible("removeBadge_music"); }));
    QTest::mouseClick(&harness.window(), Qt::RightButton, {}, music);
    ASSERT_TRUE(test::waitUntil([&] { return visible("editHomeMenu"); }));
    // The right press just opens the menu; edit mode starts with a click on its entry, whose
    // position is known once the entry is visible.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centreOf(item("editHomeMenu")));
    ASSERT_TRUE(test::waitUntil([&] { return island->property("editingHome").toBool(); }));
    EXPECT_FALSE(visible("editHomeMenu"));
}

TEST_F(NowViewTest, inEditModeACardMovesWhereItIsDroppedResizesByItsHandleAndGoesByItsBadge)
{
    ASSERT_TRUE(show());
    // The cards settle into their cells first.
    ASSERT_TRUE(test::waitUntil([&] {
        // The timer at 623.33 and the calendar 241.33 wide mean that both have reached the stored
        // layout, so the centres taken from here on are those of the final cells.
        return model.measured() && frameOf("homeCard_timer").x() == 5 * (model.cellWidth() + 8) &&
               frameOf("homeCard_calendar").width() == 2 * model.cellWidth() + 8;
    }));
    auto* island = root->property("island").value<QObject*>();
    auto stored = [&] { return GridNotation::texts(HomeGrid::fromStored(prefs().string("homeGrid"))->items); };
    auto storedHas = [&](const std::string& card) {
        const auto texts = stored();
        return std::find(texts.begin(), texts.end(), card) != texts.end();
    };
    // One step of the grid, a cell and its gap, cut to whole points: 124 across and 114 down. The
    // cut loses less than a point per step, far below half a cell, so drops still round to the
    // intended cell.
    const QPoint pitch(int(model.cellWidth() + 8), int(model.cellHeight() + 8));
    const auto before = prefs().string("homeGrid");

    // Not editing: a drag moves nothing.
    drag(&harness.window(), centreOf(item("homeCard_timer")), QPoint(-2 * pitch.x(), pitch.y()));
    EXPECT_EQ(prefs().string("homeGrid"), before);

    island->setProperty("editingHome", true);
    ASSERT_TRUE(test::waitUntil([&] { return visible("resizeHandle_timer"); }));
    // Less than 4 points is no move, and nothing is written.
    drag(&harness.window(), centreOf(item("homeCard_timer")), QPoint(3, 0));
    EXPECT_EQ(prefs().string("homeGrid"), before);

    // Two columns left and a row down, let go a little short of the cell: it goes to the nearest one.
    drag(&harness.window(), centreOf(item("homeCard_timer")), QPoint(-2 * pitch.x() + 10, pitch.y() - 10));
    // The drag was (-238, 104). From 623.3 the card comes to 385.3, which is 11.3 points from
    // column 3 at 374, and it is 10 points short of row 1 at 114, so column 3, row 1 is nearest.
    EXPECT_TRUE(storedHas("timer 1x1@3,1")) << testing::PrintToString(stored());
    EXPECT_TRUE(prefs().boolean("homeCustomized"));

    // The calendar's handle dragged a column to the right: it takes three columns, the others reflowing round it.
    ASSERT_TRUE(test::waitUntil([&] { return frameOf("homeCard_timer").y() == model.cellHeight() + 8; }));
    // The calendar is 241.3 wide and 124 more makes 365.3, against 366 for three columns. Row 0
    // has 3 columns from the calendar's left edge, so this is also as wide as it can get without
    // moving.
    drag(&harness.window(), centreOf(item("resizeHandle_calendar")), QPoint(pitch.x(), 0));
    const auto calendar = HomeGrid::fromStored(prefs().string("homeGrid"))->item(HomeWidget::calendar);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->span(), (CardSpan{3, 1})) << testing::PrintToString(stored());

    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centreOf(item("removeBadge_agents")));
    EXPECT_EQ(prefs().string("homeWidgets"), "music,calendar,timer,usage");
    ASSERT_TRUE(test::waitUntil([&] { return !visible("homeCard_agents"); }));
}

TEST_F(NowViewTest, cardsTakeTheirFirstPlaceAtOnceAndSettleOnlyWhenTheyMoveLater)
{
    ASSERT_TRUE(show());
    ASSERT_TRUE(test::waitUntil([&] { return model.measured() && visible("homeCard_timer"); }));
    // One pass of the event loop applies the first placement but is too short for an animation to
    // finish, so an exact position now means that none was run.
    QCoreApplication::processEvents();
    const double pitch = model.cellWidth() + 8;
    EXPECT_EQ(frameOf("homeCard_timer").x(), 5 * pitch) << "no flight in from the corner";

    model.moveCard("timer", 3, 1);
    QCoreApplication::processEvents();
    // The timer goes from 623.3 to 374. After a single pass it has to be still to the right of its
    // new place; a value of 374 would mean that it had jumped.
    EXPECT_GT(frameOf("homeCard_timer").x(), 3 * pitch) << "a later move settles";
    ASSERT_TRUE(test::waitUntil([&] { return frameOf("homeCard_timer").x() == 3 * pitch; }));
}

namespace {

/// The stored grid's cards, in the notation.
std::vector<std::string> storedCards(Preferences& preferences)
{
    // Text that cannot be read gives an empty list, so a test that prints or searches the cards
    // need not check for it.
    const auto grid = HomeGrid::fromStored(preferences.string("homeGrid"));
    return grid ? GridNotation::texts(grid->items) : std::vector<std::string>{};
}

/// Moves a held pointer in eight steps `step` milliseconds apart by the events' own clock.
void moveHeld(QWindow* window, QPoint from, QPoint by, int step = 16)
{
    // Neither presses nor releases, so the caller can inspect the view in the middle of a gesture.
    // The steps count from `from`, so a second leg has to start where the first one ended.
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(window, from + by * i / 8, step);
}

}  // namespace

// Adds what the edit gestures share: entering edit mode, the grid's step and the place of a
// handle. Its wait expects the fixture's own layout, with the timer in column 5 and a calendar two
// columns wide, so a test that stores another layout beforehand would wait in vain.
class NowViewEditTest : public NowViewTest {
protected:
    /// Shows Home in edit mode, once the cards stand in their cells.
    bool showEditing(int windowWidth = 740, int height = 220)
    {
        // A view that could not be shown ends here, as island() reads through `root` and would
        // otherwise use a null pointer.
        if (!show(windowWidth, height)) return false;
        island()->setProperty("editingHome", true);
        return test::waitUntil([&] {
            return model.measured() && visible("resizeHandle_calendar") &&
                   frameOf("homeCard_timer").x() == 5 * (model.cellWidth() + 8) &&
                   frameOf("homeCard_calendar").width() == 2 * model.cellWidth() + 8;
        });
    }

    QObject* island() { return root->property("island").value<QObject*>(); }
    QPoint pitch() const { return {int(model.cellWidth() + 8), int(model.cellHeight() + 8)}; }
    // The temporary string lives until the end of the full expression, so the pointer taken from
    // it is valid throughout the lookup.
    QPoint handle(const char* widget) { return centreOf(item(("resizeHandle_" + std::string(widget)).c_str())); }
    QWindow* window() { return &harness.window(); }
};

TEST_F(NowViewEditTest, aHeldHandleDrawsTheReflowAndItsOutlinesAndWritesOnlyWhenLetGo)
{
    ASSERT_TRUE(showEditing(1100));  // room to drag past the grid's trailing edge
    const auto before = prefs().string("homeGrid");
    const QPoint from = handle("calendar");
    const double cw = model.cellWidth(), ch = model.cellHeight();

    // Held without moving: the resize is under way at once, at the card's own span.
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    // The resize exists in the model from the press on, before any movement. Other code can
    // therefore tell a held handle from an idle one by the name alone.
    EXPECT_EQ(model.resizingName(), "calendar");
    ASSERT_TRUE(test::waitUntil([&] { return visible("resizeTargetOutline") && visible("resizePointerOutline"); }));
    // Column 3 starts at 374 and two columns are 241.3 wide. One outline snaps to cells and the
    // other follows the pointer; they agree here because the pointer has not moved.
    EXPECT_EQ(frameOf("resizeTargetOutline"), QRectF(3 * (cw + 8), 0, 2 * cw + 8, ch));
    EXPECT_EQ(frameOf("resizePointerOutline"), frameOf("resizeTargetOutline"));
    EXPECT_TRUE(item("resizeHandle_calendar")->property("active").toBool());

    // A column to the right: the card is drawn three columns wide and the others make way, nothing written yet.
    moveHeld(window(), from, QPoint(pitch().x(), 0));
    ASSERT_TRUE(test::waitUntil([&] { return model.slot(HomeWidget::calendar)->w() == 3; }));
    // The wider calendar is so far a preview held by the model. The stored grid stays as it was,
    // which is what lets a resize be dropped without undoing anything.
    EXPECT_EQ(prefs().string("homeGrid"), before);
    // One snapshot for both loops. A card is told from its neighbours by its address, which works
    // because both loops walk the same vector.
    const auto drawn = model.cards();
    for (const auto& a : drawn)
        for (const auto& b : drawn)
            EXPECT_TRUE(&a == &b || !a.overlaps(b)) << GridNotation::text(a) << " on " << GridNotation::text(b);
    const QRectF target = model.resizeTarget();
    EXPECT_EQ(target.width(), 3 * cw + 16);
    // 241.3 + 124 = 365.3, while the target beside it is 366: the pointer's frame is not rounded
    // to cells.
    EXPECT_EQ(model.resizePointer().width(), 2 * cw + 8 + pitch().x()) << "the pointer's frame follows it";

    // Far past the trailing edge the pointer's frame gives ever more slowly; the target stays in the grid.
    const QPoint far = from + QPoint(pitch().x(), 0);
    moveHeld(window(), far, QPoint(300, 0));
    // The space from the calendar's left edge to the end of the grid: 6 * 124.67 - 8 - 374 = 366.
    // The pointer's frame may pass it, but the target's right edge may not pass 740.
    const double room = IslandSizes::columns(IslandSize::normal) * (cw + 8) - 8 - model.resizePointer().x();
    EXPECT_GT(model.resizePointer().width(), room);
    EXPECT_LT(model.resizePointer().width(), 2 * room);
    EXPECT_LE(model.resizeTarget().right(), 6 * (cw + 8) - 8 + 0.01);

    // Back a column short of the edge, rested, let go: three columns stored, and the outlines go.
    QTest::mouseMove(window(), from + QPoint(pitch().x(), 0), 16);
    // Half a second without movement makes the release a still one, so the span is decided by the
    // position and not by the speed of the way back.
    QTest::mouseMove(window(), from + QPoint(pitch().x(), 0), 500);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(pitch().x(), 0), 1);
    EXPECT_EQ(model.resizingName(), "");
    const auto calendar = HomeGrid::fromStored(prefs().string("homeGrid"))->item(HomeWidget::calendar);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->span(), (CardSpan{3, 1})) << testing::PrintToString(storedCards(prefs()));
    ASSERT_TRUE(test::waitUntil([&] { return !visible("resizeTargetOutline") && !visible("resizePointerOutline"); }));
}

TEST_F(NowViewEditTest, aPressLetGoWhereItWasWritesTheSpanBackAndAFlickCarriesItFurther)
{
    prefs().set("homeCustomized", false);
    model.setMedia(true, false);  // the music card stays, so the layout is the fixture's
    ASSERT_TRUE(showEditing());
    // One point serves all three gestures, because the first two leave the calendar two columns
    // wide and its handle where it was.
    const QPoint from = handle("calendar");
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from, 300);
    EXPECT_TRUE(prefs().boolean("homeCustomized")) << "written, and Home marked as changed";
    EXPECT_EQ(HomeGrid::fromStored(prefs().string("homeGrid"))->item(HomeWidget::calendar)->span(), (CardSpan{2, 1}));

    // A third of a column, the hand at rest before letting go: the span stays. The same third, let go while still
    // moving at a few hundred points a second: the motion carries it on.
    const QPoint third(pitch().x() / 3, 0);
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    moveHeld(window(), from, third);
    QTest::mouseMove(window(), from + third, 500);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + third, 1);
    // A third of 124 is 41 points, less than half a step, so by position alone the width rounds
    // back to two columns.
    EXPECT_EQ(HomeGrid::fromStored(prefs().string("homeGrid"))->item(HomeWidget::calendar)->span(), (CardSpan{2, 1}));

    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    moveHeld(window(), from, third);
    // The 41 points took 8 * 16 = 128 milliseconds, about 320 points a second, and the release
    // follows 1 millisecond later. With no rest in between, that speed is added to the result.
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + third, 1);
    EXPECT_GT(HomeGrid::fromStored(prefs().string("homeGrid"))->item(HomeWidget::calendar)->w, 2);
}

TEST_F(NowViewEditTest, leavingEditModeWithTheHandleHeldDropsTheResizeAndWritesNothing)
{
    ASSERT_TRUE(showEditing());
    const auto before = prefs().string("homeGrid");
    const QPoint from = handle("calendar");
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    moveHeld(window(), from, QPoint(pitch().x(), 0));
    ASSERT_TRUE(test::waitUntil([&] { return model.slot(HomeWidget::calendar)->w() == 3; }));

    // The button is still down at this moment. Leaving edit mode ends the resize in the model, so
    // the release that follows finds nothing to finish and must not write.
    island()->setProperty("editingHome", false);
    ASSERT_TRUE(test::waitUntil([&] { return model.slot(HomeWidget::calendar)->w() == 2; })) << "the preview goes";
    EXPECT_EQ(model.resizingName(), "");
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(pitch().x(), 0), 300);
    EXPECT_EQ(prefs().string("homeGrid"), before);
    EXPECT_FALSE(visible("resizeTargetOutline"));

    // A card being moved when edit mode ends stays where it was.
    island()->setProperty("editingHome", true);
    ASSERT_TRUE(test::waitUntil([&] { return visible("resizeHandle_timer"); }));
    const QPoint timer = centreOf(item("homeCard_timer"));
    QTest::mousePress(window(), Qt::LeftButton, {}, timer);
    moveHeld(window(), timer, QPoint(-2 * pitch().x(), pitch().y()));
    // The pointer has carried the timer to column 3, row 1, a drop that would be stored in edit
    // mode. The mode ends before the release, so the order of these two lines is the point of the
    // check.
    island()->setProperty("editingHome", false);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, timer + QPoint(-2 * pitch().x(), pitch().y()), 300);
    EXPECT_EQ(prefs().string("homeGrid"), before);
}

TEST_F(NowViewEditTest, editedCardsRockInOppositePhasesAndCarryABadgeOverTheirCorner)
{
    ASSERT_TRUE(showEditing());
    QQuickItem* music = item("homeCard_music");  // column 0, row 0
    QQuickItem* calendar = item("homeCard_calendar");  // column 3: the other phase
    // Waiting for an angle other than zero matters: with both cards at 0 the comparison below
    // would hold without any rocking.
    ASSERT_TRUE(test::waitUntil([&] { return music->rotation() != 0; })) << "the cards rock";
    EXPECT_NEAR(music->rotation(), -calendar->rotation(), 1e-5) << "on the one clock, in opposite phases";
    // The angle is in degrees, and its sign changes with the phase, so the size is taken without
    // it.
    EXPECT_LE(std::abs(music->rotation()), 0.6);
    EXPECT_EQ(frameOf("removeBadge_music"), QRectF(-8, -8, 28, 28)) << "over the top-leading corner by 8 points";
    // The badge's centre is at (6, 6) in the card, so the press also lies over the card itself.
    // The exact list shows that the badge took it and that no second card went.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item("removeBadge_music")));
    EXPECT_EQ(prefs().string("homeWidgets"), "calendar,timer,agents,usage") << "one press, one card";
}

TEST_F(NowViewEditTest, underReduceMotionEditedCardsStandStillAndAMovedOneKeepsItsSize)
{
    // Set before the view is shown, so the cards enter edit mode with the option already in force.
    harness.options().setReduceMotion(true);
    ASSERT_TRUE(showEditing());
    // Gives a rocking that should not start the time to show; right after the change the angle
    // could be 0 in either case.
    QTest::qWait(50);
    for (const char* card : {"homeCard_music", "homeCard_calendar", "homeCard_timer"})
        EXPECT_EQ(item(card)->rotation(), 0) << card;
    QQuickItem* timer = item("homeCard_timer");
    const QPoint from = centreOf(timer);
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    moveHeld(window(), from, QPoint(-pitch().x(), 0));
    // Read while the button is still down: once the card is let go, its size and its drawing order
    // no longer tell anything about the drag.
    EXPECT_EQ(timer->scale(), 1);
    EXPECT_EQ(timer->z(), 1) << "still drawn over the others";
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from - QPoint(pitch().x(), 0), 300);
}

TEST_F(NowViewEditTest, theHandlesAccessibleActionsStepThroughTheReachableSizes)
{
    ASSERT_TRUE(showEditing());
    auto* handleItem = item("resizeHandle_timer");
    // The actions are called through Qt's accessibility interface, the way a screen reader would,
    // and not through the pointer. The interface has to offer both actions and a value, or the
    // calls below would use a null pointer.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(handleItem);
    ASSERT_TRUE(access && access->actionInterface() && access->valueInterface());
    auto sizeName = [&] { return access->valueInterface()->currentValue().toString(); };
    EXPECT_EQ(access->text(QAccessible::Name), "Redimensionar");
    EXPECT_EQ(sizeName(), "Tamanho 1 por 1");

    const auto before = prefs().string("homeGrid");
    access->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(prefs().string("homeGrid"), before) << "already at its smallest: nothing is written";

    access->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    const auto timer = HomeGrid::fromStored(prefs().string("homeGrid"))->item(HomeWidget::timer);
    ASSERT_TRUE(timer);
    // The expected span comes from the grid as it was before, by the same step function the grid
    // offers. The check is that the handle takes one step up at this island size, so it still
    // holds if the reachable sizes change.
    EXPECT_EQ(timer->span(), *HomeGrid::fromStored(before)->step(HomeWidget::timer, 1, IslandSize::normal));
    const QString stepped = QString("Tamanho %1 por %2").arg(timer->w).arg(timer->h);
    // The grid is stored at once, but the spoken value follows the view, so it is awaited.
    ASSERT_TRUE(test::waitUntil([&] { return sizeName() == stepped; }));
}

TEST_F(NowViewEditTest, anOutsideEditWhileAHandleIsHeldRelaysOutAndLaterEditsKeepIt)
{
    ASSERT_TRUE(showEditing());
    const QPoint from = handle("calendar");
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    moveHeld(window(), from, QPoint(pitch().x(), 0));
    ASSERT_TRUE(test::waitUntil([&] { return model.slot(HomeWidget::calendar)->w() == 3; }));

    // Another program takes the calendar off Home and stores a grid that no longer fits this size.
    prefs().set("homeWidgets", "music,timer,agents,usage");
    // None of this fits a grid of 6 by 2: music is three rows high, the timer starts in column 7,
    // agents stands in row 5, and usage lies over music.
    prefs().set("homeGrid", GridNotation::storedText(GridNotation::cards(
                                {"music 4x3@0,0", "timer 2x2@7,3", "agents 1x1@2,5", "usage 3x1@0,0"})));
    ASSERT_TRUE(test::waitUntil([&] { return !visible("homeCard_calendar"); }));
    const auto drawn = model.cards();
    EXPECT_EQ(drawn.size(), 4u);
    for (const auto& card : drawn) {
        // Columns run from 0 to 5 and rows from 0 to 1, so a card's far edge may equal 6 or 2 but
        // not exceed it.
        EXPECT_TRUE(card.col >= 0 && card.row >= 0 && card.col + card.w <= 6 && card.row + card.h <= 2)
            << GridNotation::text(card);
        for (const auto& other : drawn) EXPECT_TRUE(&card == &other || !card.overlaps(other));
    }
    const auto outside = prefs().string("homeGrid");
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(pitch().x(), 0), 300);
    EXPECT_EQ(prefs().string("homeGrid"), outside) << "the card that went is not written back";
    EXPECT_FALSE(visible("resizeTargetOutline"));

    // The next edit starts from what the other program stored.
    auto* timer = item("homeCard_timer");
    ASSERT_TRUE(test::waitUntil([&] { return frameOf("homeCard_timer").width() > 0; }));
    drag(window(), centreOf(timer), QPoint(-pitch().x(), 0));
    EXPECT_NE(prefs().string("homeGrid"), outside);
    // The calendar was the card being resized a moment ago. Its absence from the list and from the
    // stored grid shows that this edit did not start from a copy kept since before the outside
    // change.
    EXPECT_EQ(prefs().string("homeWidgets"), "music,timer,agents,usage");
    for (const auto& card : storedCards(prefs())) EXPECT_EQ(card.find("calendar"), std::string::npos) << card;
}

// Adds the gallery beside the grid. Its tests compare two records of one order: the list in the
// preferences and the rows the model offers, which hold the widgets that are on first and then the
// others.
class NowViewGalleryTest : public NowViewEditTest {
protected:
    /// Home edited with the gallery beside the grid, tall enough for every row unless told otherwise.
    bool showGallery(int height = 720)
    {
        // The gallery opens after showEditing() has returned, because that wait looks for cells
        // measured at the full width and the gallery narrows them. Opacity 1 means that the fade
        // in is over.
        if (!showEditing(740, height)) return false;
        island()->setProperty("homeGallery", true);
        return test::waitUntil(
            [&] { return item("homeGallery")->opacity() == 1 && row("weather") && row("weather")->isVisible(); });
    }

    QQuickItem* row(const std::string& widget) { return item(("galleryRow_" + widget).c_str()); }
    // Aims at where the row is now, so rows that are still changing places have to settle first,
    // and the row has to lie within the gallery's height.
    void tap(const std::string& widget) { QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(row(widget))); }
    // The fallback keeps a preference that is not set apart from one that holds an empty list.
    std::string widgets() { return prefs().string("homeWidgets").value_or("(none)"); }
    /// Every listed row stands in its place, done settling after a change of order.
    bool settled()
    {
        for (const auto& listed : model.gallery()->rows()) {
            QQuickItem* r = row(std::string(HomeWidgetInfo::rawValue(listed.widget)));
            // Rows are 44 points apart, so the row at place 3 stands at 132. A row on its way has
            // some other position.
            if (r->y() != r->property("place").toInt() * 44) return false;
        }
        return true;
    }
    /// The widgets of the gallery's rows, top to bottom.
    std::vector<std::string> rowOrder()
    {
        // Read from the model, so the new order is there at once, even while the rows on screen
        // are still moving.
        std::vector<std::string> out;
        for (const auto& listed : model.gallery()->rows())
            out.push_back(std::string(HomeWidgetInfo::rawValue(listed.widget)));
        return out;
    }
};

TEST_F(NowViewGalleryTest, theGalleryStandsBesideTheGridWhichStillShowsEveryCard)
{
    ASSERT_TRUE(showGallery());
    EXPECT_EQ(frameOf("homeGallery"), QRectF(740 - 236, 0, 236, 720));
    EXPECT_EQ(item("galleryHeading")->property("text").toString(), "Nesta vaga");
    // The gallery starts at 740 - 236 = 504, and the grid ends 8 points before it, at 496. The
    // timer is the card in the last column, so its right edge shows how wide the grid is.
    ASSERT_TRUE(test::waitUntil([&] {
        return model.measured() && frameOf("homeCard_timer").right() <= 740 - 244 + 0.01;
    })) << "the grid narrows to make room, and keeps its cards";
    EXPECT_EQ(model.cards().size(), 5u);

    const auto order = rowOrder();
    ASSERT_EQ(order.size(), 15u);
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 6),
              (std::vector<std::string>{"music", "calendar", "timer", "agents", "usage", "mirror"}));
    EXPECT_TRUE(test::findDrawn(row("usage"), "rowMarks")->isVisible())
        << "a widget that is on has its check and handle";
    EXPECT_FALSE(test::findDrawn(row("mirror"), "rowMarks")->isVisible());
    EXPECT_EQ(test::findDrawn(row("usage"), "tileSymbol")->property("pointSize").toDouble(), 11)
        << "half the 22-point tile";

    // With its module off a widget leaves the gallery, not the list.
    model.setRefused({HomeWidget::music});
    ASSERT_TRUE(test::waitUntil([&] { return !row("music")->isVisible(); }));
    EXPECT_EQ(widgets(), "music,calendar,timer,agents,usage");

    // "Editar Início" while the gallery is shown keeps edit mode and hides the gallery.
    QTest::mouseClick(window(), Qt::RightButton, {}, centreOf(item("homeCard_music")));
    ASSERT_TRUE(test::waitUntil([&] { return visible("editHomeMenu"); }));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item("editHomeMenu")));
    EXPECT_FALSE(island()->property("homeGallery").toBool());
    EXPECT_TRUE(island()->property("editingHome").toBool());
    ASSERT_TRUE(test::waitUntil([&] { return !visible("homeGallery"); })) << "it fades out";
    // Past 496 the timer's right edge can lie just when the grid has begun to take back the
    // gallery's space.
    ASSERT_TRUE(test::waitUntil([&] { return frameOf("homeCard_timer").right() > 740 - 244; }));
}

TEST_F(NowViewGalleryTest, aTapTurnsAWidgetOnAtTheEndOrOffAndTheGridFollows)
{
    ASSERT_TRUE(showGallery());
    tap("weather");
    EXPECT_EQ(widgets(), "music,calendar,timer,agents,usage,weather");
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_weather"); })) << "the new card finds a place";
    // A widget is recorded twice, by name in the list and by place in the grid. Both have to
    // change together, here when it is turned on and below when it is turned off.
    EXPECT_NE(HomeGrid::fromStored(prefs().string("homeGrid"))->item(HomeWidget::weather), std::nullopt);
    EXPECT_EQ(rowOrder()[5], "weather") << "its row moves to the end of those that are on";
    ASSERT_TRUE(test::waitUntil([&] { return settled(); }));

    tap("calendar");
    EXPECT_EQ(widgets(), "music,timer,agents,usage,weather");
    ASSERT_TRUE(test::waitUntil([&] { return !visible("homeCard_calendar"); }));
    EXPECT_EQ(HomeGrid::fromStored(prefs().string("homeGrid"))->item(HomeWidget::calendar), std::nullopt);
    EXPECT_TRUE(prefs().boolean("homeCustomized"));
}

TEST_F(NowViewGalleryTest, aHiddenMirrorSaysSoCannotBeDraggedAndATapShowsIt)
{
    // Stored before the view is shown, so the row is hidden from its first appearance.
    prefs().set("mirrorHidden", true);
    ASSERT_TRUE(showGallery());
    QQuickItem* mirror = row("mirror");
    EXPECT_TRUE(test::waitUntil([&] {
        const QObject* entry = mirror->property("entry").value<QObject*>();
        return entry->property("detail").toString() == "Escondido nas Preferências";
    }));
    EXPECT_FALSE(test::findDrawn(mirror, "rowMarks")->isVisible());
    const QPoint at = centreOf(mirror);
    // 200 points are more than four rows of 44. For a row that is on, such a drag would mean a new
    // place in the list.
    drag(window(), at, QPoint(0, -200));
    EXPECT_EQ(widgets(), "music,calendar,timer,agents,usage") << "not dragged";

    tap("mirror");
    // One tap does both things: it clears the hidden mark and adds the widget at the end of the
    // list. With just one of them the card would still not appear.
    EXPECT_EQ(prefs().boolean("mirrorHidden"), false);
    EXPECT_EQ(widgets(), "music,calendar,timer,agents,usage,mirror");
    ASSERT_TRUE(test::waitUntil([&] { return visible("homeCard_mirror"); }));
}

TEST_F(NowViewGalleryTest, aDraggedRowMakesTheRowsItPassesMakeWayAndTakesThePlaceItLandsOn)
{
    ASSERT_TRUE(showGallery());
    // 21 points is less than half a row: it springs back and nothing is written.
    const auto before = prefs().string("homeGrid");
    drag(window(), centreOf(row("music")), QPoint(0, 21));
    EXPECT_EQ(widgets(), "music,calendar,timer,agents,usage");
    EXPECT_EQ(prefs().string("homeGrid"), before);

    // The calendar's row held 100 points lower: it follows the pointer, the next two rows move up a place.
    const QPoint from = centreOf(row("calendar"));
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    moveHeld(window(), from, QPoint(0, 100));
    // 100 / 44 = 2.27, so the row passes two others and is headed for place 1 + 2 = 3. Each row it
    // passes gives way by one height, 44 points upward, and the rows outside that stretch do not
    // move.
    EXPECT_EQ(row("calendar")->property("offset").toDouble(), 100);
    EXPECT_EQ(row("timer")->property("offset").toDouble(), -44);
    EXPECT_EQ(row("agents")->property("offset").toDouble(), -44);
    EXPECT_EQ(row("music")->property("offset").toDouble(), 0);
    EXPECT_EQ(row("usage")->property("offset").toDouble(), 0);
    EXPECT_EQ(widgets(), "music,calendar,timer,agents,usage") << "nothing written while held";
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(0, 100));
    EXPECT_EQ(widgets(), "music,timer,agents,calendar,usage");
    const auto order = rowOrder();
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 5),
              (std::vector<std::string>{"music", "timer", "agents", "calendar", "usage"}));
    // The row began at 44 and was let go at 144; its place is at 132, so it still has 12 points to
    // go and must not jump there.
    EXPECT_GT(row("calendar")->y(), 3 * 44) << "let go 100 points down, it settles up into row 3";
    ASSERT_TRUE(test::waitUntil([&] { return settled(); }));

    // Half a row up is already the row above; far below the last row that is on lands on the last.
    drag(window(), centreOf(row("timer")), QPoint(0, -22));
    // 22 is exactly half of 44 and already counts as a whole place, from 1 to 0, where the 21
    // points at the start of the test did not.
    EXPECT_EQ(widgets(), "timer,music,agents,calendar,usage");
    ASSERT_TRUE(test::waitUntil([&] { return settled(); }));
    drag(window(), centreOf(row("music")), QPoint(0, 400));
    // Music was at place 1 and 400 points are about nine rows, but just five widgets are on, so
    // the place is held at 4 and does not run into the rows that are off.
    EXPECT_EQ(widgets(), "timer,agents,calendar,usage,music");
    for (const char* widget : {"timer", "agents", "calendar", "usage", "music"})
        EXPECT_EQ(row(widget)->property("offset").toDouble(), 0) << widget << ": every row back in its place";
    ASSERT_TRUE(test::waitUntil([&] { return settled(); }));
}

TEST_F(NowViewGalleryTest, rowsBeyondTheGallerysHeightComeUpWithTheWheel)
{
    ASSERT_TRUE(showGallery(220));
    auto* scroller = item("galleryScroller");
    // Wheel events are delivered by position, so they are sent to the middle of the scroller and
    // not to the grid beside it.
    const QPointF inside = scroller->mapToScene(QPointF(scroller->width() / 2, scroller->height() / 2));
    const auto reachable = [&] {
        const QRectF shown = scroller->mapRectToScene(scroller->boundingRect());
        // 22 is half a row's height, the level at which tap() presses. If that point is inside the
        // scroller, a tap meets the row.
        return shown.contains(row("weather")->mapToScene(QPointF(row("weather")->width() / 2, 22)));
    };
    EXPECT_FALSE(reachable());
    // Twenty notches ask for more than the list can scroll, so the position afterwards also shows
    // that the scroller stops at its end.
    for (int i = 0; i < 20; ++i) {
        QWheelEvent wheel(inside, scroller->window()->mapToGlobal(inside), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &wheel);
    }
    ASSERT_TRUE(reachable());
    EXPECT_EQ(scroller->property("contentY").toDouble(),
              scroller->property("contentHeight").toDouble() - scroller->height())
        << "no further than the last row";
    tap("weather");
    EXPECT_EQ(widgets(), "music,calendar,timer,agents,usage,weather");
}

TEST_F(NowViewGalleryTest, anOutsideEditDuringARowDragEndsItAndTheNextTapKeepsTheEdit)
{
    ASSERT_TRUE(showGallery());
    const QPoint from = centreOf(row("calendar"));
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    moveHeld(window(), from, QPoint(0, 100));
    // The timer's row has made way, which proves that a drag is under way; without it the outside
    // edit would interrupt nothing.
    ASSERT_EQ(row("timer")->property("offset").toDouble(), -44);

    // Another program takes the timer off Home and stores a grid that no longer fits.
    prefs().set("homeWidgets", "music,calendar,agents,usage");
    // Music alone covers the full grid of 6 by 2, the calendar's three columns from column 4 run
    // past the edge, and agents starts outside it, so the model has to find places for the cards
    // again.
    prefs().set("homeGrid", GridNotation::storedText(GridNotation::cards(
                                {"music 6x2@0,0", "calendar 3x3@4,1", "agents 1x1@9,9", "usage 2x1@0,0"})));
    ASSERT_TRUE(test::waitUntil([&] { return !visible("homeCard_timer") && rowOrder()[3] == "usage"; }));
    for (const char* widget : {"music", "calendar", "agents", "usage"})
        EXPECT_EQ(row(widget)->property("offset").toDouble(), 0) << widget << ": the drag ended";
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from + QPoint(0, 100));
    EXPECT_EQ(widgets(), "music,calendar,agents,usage") << "the drop of a drag that ended writes nothing";
    for (const auto& card : model.cards())
        EXPECT_TRUE(card.col + card.w <= 6 && card.row + card.h <= 2) << GridNotation::text(card);

    ASSERT_TRUE(test::waitUntil([&] { return settled(); }));
    // The order kept when the drag began still had the timer in it. A tap that built the new list
    // from that order would bring the timer back.
    tap("weather");
    EXPECT_EQ(widgets(), "music,calendar,agents,usage,weather") << "the timer stays off";
}

namespace {

/// A whole drag delivered as one move between the press and the release, as a busy desktop can.
void jump(QWindow* window, QPoint from, QPoint by)
{
    // The start of the drag and its final position arrive in a single event. Code that used the
    // first move just to begin the drag, and waited for a second to follow it, would lose the
    // whole distance.
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + by, 16);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + by, 1);
}

}  // namespace

TEST_F(NowViewEditTest, aCardDragThatArrivesAsASingleMoveLandsAllTheSame)
{
    ASSERT_TRUE(showEditing());
    // The same (-238, 104) as in the drag by steps, so the number of moves must make no difference
    // to the cell: from column 5, row 0 to column 3, row 1.
    jump(window(), centreOf(item("homeCard_timer")), QPoint(-2 * pitch().x() + 10, pitch().y() - 10));
    const auto stored = storedCards(prefs());
    EXPECT_NE(std::find(stored.begin(), stored.end(), "timer 1x1@3,1"), stored.end()) << testing::PrintToString(stored);
}

TEST_F(NowViewGalleryTest, aRowDragThatArrivesAsASingleMoveLandsAllTheSame)
{
    ASSERT_TRUE(showGallery());
    // 50 / 44 = 1.14, which rounds to one place down, so music and the calendar change places.
    jump(window(), centreOf(row("music")), QPoint(0, 50));
    EXPECT_EQ(widgets(), "calendar,music,timer,agents,usage");
}
