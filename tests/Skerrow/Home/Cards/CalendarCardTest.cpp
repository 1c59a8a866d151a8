/*
 * Checks the calendar card with its clock set to a Monday morning in New York, first through the
 * model, then drawn in QML. Events enter through setCalendar and reminders through setReminders;
 * the size decides the layout and how many rows come out. Browsing is a round trip: the card asks
 * for a day through setBrowseOffset, and setCalendar brings the offset back with that day's
 * events, so the tests play the service in between. The view tests load the QML on such a model
 * and send it wheel and click events.
 */
#include "Skerrow/Home/Cards/CalendarCardModel.h"
#include "SkerrowKit/IslandSize/IslandSize.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QQmlContext>
#include <QTest>
#include <QVariantMap>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// A fixed zone makes days and times come out the same on each machine. It stands above at() and is
// set up before the tests run, so at() can rely on it.
const Calendar newYork = *Calendar::inTimeZone("America/New_York");

// Midnight of the day plus hours of 3600 seconds: at(16, 9.2) is 09:12 and at(16, 12.5) is 12:30.
// Plain addition fits the days used here, on which New York does not change its clocks.
Date at(int day, double hours) { return *newYork.date(2026, 3, day) + hours * 3600; }

// The id also makes the title, so a test can tell rows apart by it. The calendar is the one that
// show() gives a colour, and empty notes stay unset rather than becoming an empty text.
CalendarEvent event(std::string id, Date start, Date end, bool allDay = false, std::string notes = "")
{
    CalendarEvent made;
    made.id = id;
    made.title = "Evento " + id;
    made.start = start;
    made.end = end;
    made.isAllDay = allDay;
    made.calendarID = "trabalho";
    if (!notes.empty()) made.notes = notes;
    return made;
}

class CalendarCardTest : public testing::Test {
protected:
    CalendarCardTest() { card.setLocalCalendar(newYork); }

    // Plays the service: hands over the coming events together with whatever browsed and offset
    // hold at this moment, so a test sets these before calling it. The rows can be read right
    // after.
    void show(std::vector<CalendarEvent> ahead, double width, double height)
    {
        card.setWidth(width);
        card.setHeight(height);
        card.setCalendar(true, std::move(ahead), browsed, offset, {{"trabalho", 0x34C759}});
    }

    std::vector<std::string> column(const QVariantList& rows, const char* key) const
    {
        std::vector<std::string> out;
        for (const QVariant& row : rows) out.push_back(row.toMap().value(key).toString().toStdString());
        return out;
    }

    Date now = at(16, 9);  // a Monday, 09:00 in New York
    int offset = 0;
    std::vector<CalendarEvent> browsed;
    std::vector<int> offsets;
    std::vector<std::string> opened;
    // The card's clock reads the member now, so a test moves time by assigning it. setBrowseOffset
    // only records the request and keeps the offset; the card has no answer until show() passes it
    // on. The members these lambdas use are declared above the card and so outlive it.
    CalendarCardModel card{{.allow = [] {},
                            .openGallery = [] {},
                            .openCalendarApp = [] { return true; },
                            .setBrowseOffset =
                                [this](int to) {
                                    offsets.push_back(to);
                                    offset = to;
                                },
                            .openLink = [this](const std::string& link) { opened.push_back(link); }},
                           [this] { return now; },
                           "pt_BR"};
};

// A card in New York at 9:00 on the 16th whose actions do nothing.
std::unique_ptr<CalendarCardModel> quietCard()
{
    auto card = std::make_unique<CalendarCardModel>(
        CalendarCardModel::Actions{.allow = [] {},
                                   .openGallery = [] {},
                                   .openCalendarApp = [] { return true; },
                                   .setBrowseOffset = [](int) {},
                                   .openLink = [](const std::string&) {}},
        [] { return at(16, 9); }, "pt_BR");
    card->setLocalCalendar(newYork);
    return card;
}

}  // namespace

TEST_F(CalendarCardTest, theLayoutAndTheRowsFollowTheSize)
{
    std::vector<CalendarEvent> seven;
    // Half-hour events at 10, 11 and so on to 16, all still ahead at 9:00. In the full layout the
    // rows and the rest add up to seven: 4 shown leave "Mais 3", 1 leaves "Mais 6". The compact
    // layout shows one and does not count the rest.
    for (int i = 0; i < 7; ++i) seven.push_back(event("e" + std::to_string(i), at(16, 10 + i), at(16, 10.5 + i)));
    const struct {
        double width, height;
        const char* layout;
        int rows;
        const char* more;
    } cases[] = {
        {150, 330, "date", 4, "Mais 4"}, {200, 130, "compact", 1, ""},    {400, 330, "full", 4, "Mais 3"},
        {400, 300, "full", 3, "Mais 4"}, {400, 204, "full", 1, "Mais 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        show(seven, c.width, c.height);
        EXPECT_EQ(card.layout().toStdString(), c.layout);
        if (std::string(c.layout) == "date") continue;
        EXPECT_EQ(card.rows().size(), c.rows);
        EXPECT_EQ(card.moreText().toStdString(), c.more);
    }
    EXPECT_EQ(card.weekday().toStdString(), "SEG");
    EXPECT_EQ(card.dayNumber().toStdString(), "16");
}

// The field that adds a reminder stands under the agenda only where a row still fits above it, and takes its room
// from the agenda's lines.
TEST_F(CalendarCardTest, theReminderFieldTakesItsRoomFromTheAgenda)
{
    std::vector<CalendarEvent> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(event("e" + std::to_string(i), at(16, 10 + i), at(16, 10.5 + i)));
    // At 330 the field costs one row, 4 becoming 3, and the count of hidden events goes up to
    // match. At 204 one row stays, the same as without the field in the test above. At 157 row and
    // field do not both fit, so the field gives way.
    const struct {
        double height;
        bool withField;
        bool fieldShown;
        int rows;
        const char* more;
    } cases[] = {
        {330, false, false, 4, "Mais 3"}, {330, true, true, 3, "Mais 4"}, {204, true, true, 1, "Mais 6"},
        {157, true, false, 1, "Mais 6"},  {130, true, false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << (c.withField ? " with the field" : ""));
        card.setWithField(c.withField);
        show(seven, 400, c.height);
        EXPECT_EQ(card.fieldShown(), c.fieldShown);
        EXPECT_EQ(card.rows().size(), c.rows);
        EXPECT_EQ(card.moreText().toStdString(), c.more);
    }
}

TEST_F(CalendarCardTest, subtitlesTellTheDayTheTimeAndWhatIsSoon)
{
    // Given out of order: the all-day event comes last but is listed first. At 9:00 the event of
    // 09:12 is 12 minutes off and says so; that of 10:06, 66 minutes off, shows its time alone.
    show({event("soon", at(16, 9.2), at(16, 9.5)), event("later", at(16, 10.1), at(16, 11)),
          event("all", at(16, 0), at(17, 0), true)},
         400, 330);
    EXPECT_EQ(column(card.rows(), "subtitle"), (std::vector<std::string>{"Dia inteiro", "09:12 · em 12 min", "10:06"}));
    EXPECT_EQ(card.agendaHeader(), "");

    // Nothing left today: the next day that has something, under its header.
    show({event("ended", at(16, 7), at(16, 8)), event("tomorrow", at(17, 9.5), at(17, 10)),
          event("all-tomorrow", at(17, 0), at(18, 0), true)},
         400, 330);
    EXPECT_EQ(card.agendaHeader().toStdString(), "Nada mais hoje");
    EXPECT_EQ(card.nextHeader().toStdString(), "TERÇA-FEIRA, 17 MAR");
    EXPECT_EQ(column(card.rows(), "subtitle"), (std::vector<std::string>{"Amanhã · Dia inteiro", "Amanhã · 09:30"}));
    show({event("tomorrow", at(17, 9.5), at(17, 10))}, 200, 130);
    EXPECT_EQ(card.nextHeader(), "") << "compact: the first row without its header";
    EXPECT_EQ(card.rows().size(), 1);
}

TEST_F(CalendarCardTest, anAllDayItemSaysWhatKindItIs)
{
    // A reminder is a single moment, so start and end are both the due time, even for an all-day
    // one, whereas the all-day events here run to the next midnight.
    const auto reminder = [](std::string id, Date due, bool allDay) {
        return UpcomingItem{.id = id,
                            .title = "Lembrete " + id,
                            .start = due,
                            .end = due,
                            .isAllDay = allDay,
                            .calendarID = "casa",
                            .kind = UpcomingItem::Kind::reminder};
    };
    // All-day items put their kind where the time would stand, so that a reminder and an event of
    // the same day can be told apart. A reminder with a time shows just that: 15:00 is too far
    // from 9:00 for the minutes left.
    const struct {
        const char* what;
        std::vector<CalendarEvent> events;
        std::vector<UpcomingItem> reminders;
        std::vector<std::string> subtitles;
    } cases[] = {
        {"a reminder due today, all day", {}, {reminder("pagar", at(16, 0), true)}, {"Lembrete"}},
        {"an all-day event beside it",
         {event("feriado", at(16, 0), at(17, 0), true)},
         {reminder("pagar", at(16, 0), true)},
         {"Dia inteiro", "Lembrete"}},
        {"a reminder due at a time", {}, {reminder("ligar", at(16, 15), false)}, {"15:00"}},
        {"tomorrow's all-day reminder, with nothing left today",
         {},
         {reminder("amanha", at(17, 0), true)},
         {"Amanhã · Lembrete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        card.setReminders(c.reminders);
        show(c.events, 400, 330);
        EXPECT_EQ(column(card.rows(), "subtitle"), c.subtitles);
    }

    // A compact card browsing a day lists that day's reminders after its events.
    card.setReminders({reminder("quarta", at(18, 0), true), reminder("hoje", at(16, 0), true)});
    card.browse(2);
    browsed = {event("reuniao", at(18, 14), at(18, 15))};
    show({}, 200, 130);
    ASSERT_TRUE(card.browsing());
    card.setHeight(330);
    // The taller card lists only the event here: the reminder of the same day is not in
    // detailRows.
    EXPECT_EQ(column(card.detailRows(), "title"), std::vector<std::string>{"Evento reuniao"});
    card.setHeight(130);
    EXPECT_EQ(column(card.rows(), "title"), std::vector<std::string>{"Evento reuniao"}) << "limit 1";
    // With no event that day, its reminder moves up into the single row. The one due today stays
    // out, since the rows follow the browsed day.
    browsed = {};
    show({}, 200, 130);
    EXPECT_EQ(column(card.rows(), "subtitle"), std::vector<std::string>{"Qua · Lembrete"});
}

TEST_F(CalendarCardTest, browsingStepsThroughDaysAndComesBackToToday)
{
    show({event("today", at(16, 10), at(16, 11))}, 400, 330);
    std::vector<std::string> initials = column(card.strip(), "initial");
    // Monday to Sunday, as the strip starts on the shown day. Its first cell is both selected and
    // marked, because today has an event.
    EXPECT_EQ(initials, (std::vector<std::string>{"S", "T", "Q", "Q", "S", "S", "D"}));
    EXPECT_TRUE(card.strip()[0].toMap().value("selected").toBool());
    EXPECT_TRUE(card.strip()[0].toMap().value("marked").toBool());

    card.browse(-1);
    EXPECT_EQ(offsets, std::vector<int>{-1});
    // The meeting link lies in the notes; finding it there is what makes the row joinable, and
    // join(0) opens that same text.
    browsed = {event("yesterday", at(15, 10), at(15, 11), false, "https://meet.google.com/abc-defg-hij")};
    show({}, 400, 330);
    EXPECT_TRUE(card.browsing());
    EXPECT_EQ(card.dayNumber().toStdString(), "15");
    EXPECT_TRUE(card.strip()[1].toMap().value("today").toBool());
    EXPECT_FALSE(card.strip()[1].toMap().value("selected").toBool());
    EXPECT_TRUE(card.showsDetail());
    ASSERT_EQ(card.detailRows().size(), 1);
    EXPECT_TRUE(card.detailRows()[0].toMap().value("joinable").toBool());
    card.join(0);
    EXPECT_EQ(opened, std::vector<std::string>{"https://meet.google.com/abc-defg-hij"});

    // Picking the third cell shows that day; picking it again, or the first, goes back.
    card.pick(2);
    // pick() moves the selection within the strip and asks for no new offset, as the count of
    // three further down shows. Cell 2 is the 17th, the strip still starting on the 15th.
    EXPECT_TRUE(card.strip()[2].toMap().value("selected").toBool());
    EXPECT_EQ(card.detailEmpty().toStdString(), "Nada neste dia");
    card.pick(2);
    EXPECT_TRUE(card.strip()[0].toMap().value("selected").toBool());

    // The service publishes each new offset back to the card.
    const auto published = [&] { show({}, 400, 330); };
    card.backToToday();
    published();
    EXPECT_EQ(offsets.back(), 0);
    // Steps add to the current offset: from 0 this lands on 365, the furthest day ahead, and one
    // more would be 366. The three recorded offsets are -1, 0 and 365.
    card.browse(365);
    published();
    card.browse(1);
    EXPECT_EQ(offsets.back(), 365);
    EXPECT_EQ(offsets.size(), 3u) << "at the bound a step changes nothing";

    card.setOpen(false);
    EXPECT_EQ(offsets.back(), 0) << "closing the island comes back to today";
    published();
    offsets.clear();
    // Half past midnight on the 17th, so a step of 2 shows the 19th. A day later the same offset
    // would point at the 20th; tick() notices the new date and asks for 0 instead.
    now = at(17, 0.5);
    card.browse(2);
    published();
    now = at(18, 0.5);
    card.tick();
    EXPECT_EQ(offsets, (std::vector<int>{2, 0})) << "past midnight the card comes back to today";
}

TEST(CalendarCardView, drawsEveryLayoutWithoutAWarning)
{
    DesignHarness harness;
    const auto owned = quietCard();
    CalendarCardModel& card = *owned;
    harness.engine().rootContext()->setContextProperty("cardModel", &card);
    const QByteArray source = "import QtQuick\nimport Skerrow.Home.Cards\nCalendarCard { model: cardModel }\n";
    // Calendar access is first refused, then granted. The second title holds markup and a control
    // character, and no calendar colours are given, so drawing also meets odd text and a missing
    // colour.
    for (bool granted : {false, true}) {
        card.setCalendar(granted, {event("a", at(16, 10), at(16, 11)), event("<b>x</b>\x01", at(16, 12), at(16, 13))},
                         {}, 0, {});
        for (const auto& [w, h] : {std::pair{150, 150}, {280, 130}, {320, 160}, {400, 330}}) {
            SCOPED_TRACE(testing::Message() << granted << " " << w << "x" << h);
            QQuickItem* root = harness.show(source, w, h);
            ASSERT_TRUE(root);
            harness.grab();
        }
    }
}

// The card at every size a Home grid gives it, in each island size, with an all-day event and an all-day
// reminder: no text of it leaves the card. The pictures are kept where BRIMLET_TEST_SHOTS names.
TEST(CalendarCardView, everySizeTheGridGivesKeepsItsTextsInside)
{
    DesignHarness harness;
    const auto owned = quietCard();
    CalendarCardModel& card = *owned;
    card.setReminders({UpcomingItem{.id = "pagar",
                                    .title = "Pagar o aluguel do apartamento",
                                    .start = at(16, 0),
                                    .end = at(16, 0),
                                    .isAllDay = true,
                                    .calendarID = "casa",
                                    .kind = UpcomingItem::Kind::reminder}});
    card.setCalendar(true,
                     {event("feriado", at(16, 0), at(17, 0), true), event("reuniao", at(16, 10), at(16, 11)),
                      event("almoço com a equipe de produto", at(16, 12.5), at(16, 13.5)),
                      event("amanha", at(17, 9), at(17, 10))},
                     {}, 0, {{"trabalho", 0x34C759}, {"casa", 0x0A84FF}});
    harness.engine().rootContext()->setContextProperty("cardModel", &card);
    const QByteArray source = "import QtQuick\nimport Skerrow.Home.Cards\nCalendarCard { model: cardModel }\n";
    // Each island size's Home page, as the grid divides it with gaps of 8.
    const struct {
        const char* name;
        IslandSize size;
        double width, height;
    } pages[] = {{"normal", IslandSize::normal, 740, 220},
                 {"large", IslandSize::large, 960, 340},
                 {"half-1080", IslandSize::half, 960, 460},
                 {"half-1440", IslandSize::half, 1240, 640}};
    for (const auto& page : pages) {
        const int columns = IslandSizes::columns(page.size), rows = IslandSizes::rows(page.size);
        // A page of n columns has n - 1 gaps between them: 740 wide with 4 columns would give (740
        // - 24) / 4 = 179 each.
        const double cellWidth = (page.width - (columns - 1) * 8) / columns;
        const double cellHeight = (page.height - (rows - 1) * 8) / rows;
        for (int w = 1; w <= columns; ++w) {
            for (int h = 1; h <= rows; ++h) {
                // A card over w cells also covers the w - 1 gaps between them: two cells of 179
                // make 366. The fraction is cut off, so rounding does not make a card larger than
                // its place.
                const int width = int(w * cellWidth + (w - 1) * 8), height = int(h * cellHeight + (h - 1) * 8);
                const std::string where = std::string(page.name) + "-" + std::to_string(w) + "x" + std::to_string(h);
                SCOPED_TRACE(where);
                card.setWidth(width);
                card.setHeight(height);
                QQuickItem* root = harness.show(source, width, height);
                ASSERT_TRUE(root);
                harness.grab();
                const std::function<void(QQuickItem*)> inside = [&](QQuickItem* item) {
                    for (QQuickItem* child : item->childItems()) {
                        if (!child->isVisible() || child->opacity() == 0) continue;
                        if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty()) {
                            // The drawn text, placed in its box as its alignment puts it.
                            const double cw = child->property("contentWidth").toDouble();
                            const double ch = child->property("contentHeight").toDouble();
                            const int across = child->property("effectiveHorizontalAlignment").toInt();
                            const int down = child->property("verticalAlignment").toInt();
                            // A text 60 wide in a box of 100 starts at 40 when aligned right, at
                            // 20 when centred and at 0 otherwise. One wider than its box gets a
                            // negative start when centred or aligned right, so overflow on the
                            // left is caught as well.
                            const double x = across == Qt::AlignRight     ? child->width() - cw
                                             : across == Qt::AlignHCenter ? (child->width() - cw) / 2
                                                                          : 0;
                            const double y = down == Qt::AlignBottom    ? child->height() - ch
                                             : down == Qt::AlignVCenter ? (child->height() - ch) / 2
                                                                        : 0;
                            const QRectF frame = child->mapRectToItem(root, QRectF(x, y, cw, ch));
                            // Half a pixel of slack on each side lets rounding through.
                            EXPECT_TRUE(QRectF(0, 0, width, height).adjusted(-0.5, -0.5, 0.5, 0.5).contains(frame))
                                << child->property("text").toString().toStdString() << " leaves the card";
                        }
                        // What a clipping item holds is cut at its edge, so text running past that
                        // edge is not drawn and would fail the check for nothing.
                        if (!child->clip()) inside(child);
                    }
                };
                inside(root);
                harness.shot(QString::fromStdString("calendar-card-" + where));
            }
        }
    }
}

TEST(CalendarCardView, sidewaysScrollOverTheCardStepsTheShownDayAndClicksStillReachIt)
{
    DesignHarness harness;
    // The callback needs the card that is still being built, so it goes through this pointer,
    // filled right after and before the first event. The answer comes at once here:
    // setBrowseOffset calls setCalendar with the new offset and no events.
    CalendarCardModel* shown = nullptr;
    int opened = 0;
    CalendarCardModel card(
        {.allow = [] {},
         .openGallery = [] {},
         .openCalendarApp =
             [&opened] {
                 ++opened;
                 return true;
             },
         .setBrowseOffset = [&shown](int offset) { shown->setCalendar(true, {}, {}, offset, {}); },
         .openLink = [](const std::string&) {}},
        [] { return at(16, 9); }, "pt_BR");
    shown = &card;
    card.setLocalCalendar(newYork);
    card.setCalendar(true, {}, {}, 0, {});
    harness.engine().rootContext()->setContextProperty("cardModel", &card);
    QQuickItem* root = harness.show("import QtQuick\nimport Skerrow.Home.Cards\nCalendarCard { model: cardModel }\n",
                                    400, 330);
    ASSERT_TRUE(root);
    QQuickItem* day = findItem(root, "calendarDayNumber");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->property("text").toString(), "16");

    const QPointF middle(200, 165);
    // Timestamps are set by hand so that the gaps between notches do not depend on how fast the
    // test runs. 120 is one notch of a wheel, and sendEvent delivers before it returns, so each
    // check can follow directly.
    const auto wheel = [&](QPoint angles, ulong ms) {
        QWheelEvent event(middle, harness.window().mapToGlobal(middle), {}, angles, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        event.setTimestamp(ms);
        QCoreApplication::sendEvent(&harness.window(), &event);
    };
    wheel({-120, 0}, 1000);
    EXPECT_EQ(day->property("text").toString(), "17") << "a notch to the right shows the next day";
    wheel({120, 0}, 1050);
    EXPECT_EQ(day->property("text").toString(), "17") << "a notch too soon after the step is swallowed";
    // 200 ms after the step at 1000 a notch counts again, and so does the next one: 17 goes to 16,
    // then to 15.
    wheel({120, 0}, 1200);
    wheel({120, 0}, 1400);
    EXPECT_EQ(day->property("text").toString(), "15");
    wheel({0, -120}, 1600);
    EXPECT_EQ(day->property("text").toString(), "15") << "vertical scrolling never steps";

    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(6, 165));
    EXPECT_EQ(opened, 1) << "the catcher behind the card takes no click";
    harness.grab();
}

TEST(CalendarCardView, aClickWithNoCalendarAppToOpenSaysSoOnTheCardUntilTheIslandCloses)
{
    DesignHarness harness;
    bool installed = false;
    CalendarCardModel card(
        {.allow = [] {},
         .openGallery = [] {},
         .openCalendarApp = [&installed] { return installed; },
         .setBrowseOffset = [](int) {},
         .openLink = [](const std::string&) {}},
        [] { return at(16, 9); }, "pt_BR");
    card.setLocalCalendar(newYork);
    card.setCalendar(true, {}, {}, 0, {});
    harness.engine().rootContext()->setContextProperty("cardModel", &card);
    QQuickItem* root = harness.show("import QtQuick\nimport Skerrow.Home.Cards\nCalendarCard { model: cardModel }\n",
                                    400, 330);
    ASSERT_TRUE(root);
    QQuickItem* failure = findItem(root, "calendarOpenFailure");
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isVisible());

    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(6, 165));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(card.openFailure(), "Nenhum app de calendário instalado para abrir.");
    // Closing is what clears the message; nothing was installed or opened in between.
    card.setOpen(false);
    EXPECT_FALSE(failure->isVisible()) << "the next opening starts afresh";

    installed = true;
    card.openCalendarApp();
    EXPECT_EQ(card.openFailure(), "");
    harness.grab();
}
