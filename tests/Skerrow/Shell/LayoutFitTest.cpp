#include "Skerrow/Features/Battery/BatteryService.h"
#include "Skerrow/Features/Calendar/CalendarService.h"
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Home/HomeModel.h"
#include "SkerrowKit/Config/WhatsNew.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Home/HomeGridMetrics.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include "tests/Skerrow/Shell/LayoutFitTest.h"
#include "tests/SkerrowKit/Features/Home/GridNotation.h"
#include "tests/support/ContrastFaults.h"
#include "tests/support/LayoutFaults.h"

#include <QDate>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace skerrow;
using test::keepShot;
using test::LayoutFitTest;
using test::opaque;
using test::raw;

namespace {

/// One Home layout: the cards looked at, all of one span, side by side; a card beside them fills the columns
/// left over, so that none of them widens.
struct Layout {
    CardSpan span;
    std::vector<HomeWidget> looked;
    std::vector<std::string> cards;
};

/// Every card at every span the grid of that size allows, as few layouts as hold them.
std::vector<Layout> layouts(IslandSize size)
{
    const int columns = IslandSizes::columns(size), rows = IslandSizes::rows(size);
    std::vector<Layout> all;
    for (int w = 1; w <= columns; ++w) {
        for (int h = 1; h <= rows; ++h) {
            std::vector<HomeWidget> fitting;
            for (HomeWidget widget : HomeWidgetInfo::allCases) {
                if (HomeWidgetInfo::minSpan(widget).w <= w) fitting.push_back(widget);
            }
            const int across = columns / w, down = rows / h, left = columns - across * w;
            for (std::size_t first = 0; first < fitting.size(); first += std::size_t(across * down)) {
                Layout layout{{w, h}, {}, {}};
                for (int i = 0; i < across * down && first + std::size_t(i) < fitting.size(); ++i) {
                    const HomeWidget widget = fitting[first + std::size_t(i)];
                    layout.looked.push_back(widget);
                    layout.cards.push_back(raw(widget) + " " + std::to_string(w) + "x" + std::to_string(h) + "@" +
                                           std::to_string(i % across * w) + "," + std::to_string(i / across * h));
                }
                if (left > 0) {
                    for (HomeWidget filler : HomeWidgetInfo::allCases) {
                        if (HomeWidgetInfo::minSpan(filler).w > left ||
                            std::find(layout.looked.begin(), layout.looked.end(), filler) != layout.looked.end())
                            continue;
                        layout.cards.push_back(raw(filler) + " " + std::to_string(left) + "x" + std::to_string(rows) +
                                               "@" + std::to_string(across * w) + ",0");
                        break;
                    }
                }
                all.push_back(std::move(layout));
            }
        }
    }
    return all;
}

}  // namespace

// Home being edited, with and without the widget gallery beside the grid, in each island size with the standard
// cards: the cards stand apart and their texts, the edit badges and the strip under the tabs fit.
TEST_F(LayoutFitTest, anEditedHomeFitsWithAndWithoutItsGalleryInEveryIslandSize)
{
    open();
    std::string widgets;
    for (HomeWidget widget : HomeWidgetInfo::allCases) widgets += (widgets.empty() ? "" : ",") + raw(widget);
    preferences.preferences().set("homeWidgets", widgets);
    preferences.preferences().set("homeCustomized", false);
    QStringList faults;
    for (const IslandSize size : IslandSizes::allCases) {
        const std::string sizeName(IslandSizes::rawValue(size));
        preferences.preferences().set(IslandSizes::key, sizeName);
        model().setEditingHome(true);
        for (const bool gallery : {false, true}) {
            model().setHomeGallery(gallery);
            QList<QQuickItem*> frames;
            ASSERT_TRUE(test::waitUntil([&] {
                // The gallery stands in full beside the grid, or has faded away.
                const QQuickItem* shown = item("homeGallery");
                const double opacity = shown && shown->isVisible() ? shown->opacity() : 0;
                frames = atSize(size) && services->home().galleryShown() == gallery && opacity == (gallery ? 1 : 0)
                             ? settled(services->home().cards())
                             : QList<QQuickItem*>();
                return !frames.isEmpty();
            })) << sizeName;
            const QString where = QString::fromStdString(sizeName + (gallery ? " gallery " : " "));
            for (const QString& fault : test::overlaps(item(QStringLiteral("pageArea")), frames))
                faults << where + fault;
            for (QQuickItem* frame : frames) {
                for (const QString& fault : test::layoutFaults(frame)) {
                    // The remove badges overhang the cards' corners on purpose; over a text they are a fault.
                    if (!(fault.startsWith("removeBadge_") && fault.endsWith(" leaves the frame")))
                        faults << where + frame->objectName() + ": " + fault;
                }
            }
            for (const QString& fault : test::layoutFaults(item(QStringLiteral("homeEditFooter"))))
                faults << where + "footer: " + fault;
        }
        model().setHomeGallery(false);
        model().setEditingHome(false);
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

// Each page of the open island in each size, as a new user finds it: no text wider than its box, cut short,
// broken inside a word, leaving the page or over another text or a button, and every text and symbol standing out
// from what it is drawn on.
TEST_F(LayoutFitTest, everyPageFitsItsTextsInEveryIslandSize)
{
    open();
    QStringList faults;
    for (const IslandSize size : {IslandSize::normal, IslandSize::large, IslandSize::half}) {
        const std::string sizeName(IslandSizes::rawValue(size));
        preferences.preferences().set(IslandSizes::key, sizeName);
        for (const IslandTab tab : IslandTabs::allCases) {
            model().setTab(tab);
            const QString where = QString::fromStdString(sizeName + " " + std::string(IslandTabs::rawValue(tab)) +
                                                         ": ");
            ASSERT_TRUE(test::waitUntil([&] {
                QQuickItem* area = item(QStringLiteral("pageArea"));
                return contentShown() && sized(size) && area && !area->childItems().isEmpty() &&
                       area->childItems().back()->opacity() == 1 && area->childItems().front()->opacity() == 1;
            })) << where.toStdString();
            if (tab == IslandTab::home) keepShot(panel(), QString::fromStdString(sizeName + "-home"));
            for (const QString& fault : test::layoutFaults(item(QStringLiteral("openIsland")))) faults << where + fault;
            // The minutes scale fades the numbers at its ends out on purpose.
            QQuickItem* ruler = item(QStringLiteral("timerRuler"));
            for (const QString& fault : test::contrastFaults(item(QStringLiteral("openIsland")), {ruler}))
                faults << where + fault;
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

// The standard cards of each island size under the what's-new banner, which takes part of the page's height.
TEST_F(LayoutFitTest, theStandardHomeFitsUnderTheWhatsNewBanner)
{
    preferences.preferences().set("homeCustomized", false);
    preferences.preferences().set(WhatsNew::seenKey, "0.0.1");
    // The app decides once, a moment after launch; a banner shown before would be taken away then.
    ASSERT_TRUE(test::waitUntil([&] { return model().whatsNewShown(); }));
    open();
    QStringList faults;
    for (const IslandSize size : {IslandSize::normal, IslandSize::large, IslandSize::half}) {
        const std::string sizeName(IslandSizes::rawValue(size));
        preferences.preferences().set(IslandSizes::key, sizeName);
        QList<QQuickItem*> frames;
        ASSERT_TRUE(test::waitUntil([&] {
            frames.clear();
            for (const HomeGridItem& card : services->home().cards()) {
                if (!placed(card)) return false;
                frames << item(QStringLiteral("homeCard_") + QString::fromStdString(raw(card.widget)));
            }
            QQuickItem* banner = item(QStringLiteral("whatsNewCard"));
            return !frames.isEmpty() && banner && banner->isVisible() && contentShown() && sized(size);
        })) << sizeName;
        keepShot(panel(), QString::fromStdString(sizeName + "-home-whatsnew"));
        const QString where = QString::fromStdString(sizeName + " ");
        for (const QString& fault : test::overlaps(item(QStringLiteral("pageArea")), frames)) faults << where + fault;
        for (QQuickItem* frame : frames) {
            for (const QString& fault : test::layoutFaults(frame)) faults << where + frame->objectName() + ": " + fault;
        }
        for (const QString& fault : test::layoutFaults(item(QStringLiteral("whatsNewCard"))))
            faults << where + "banner: " + fault;
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

// The battery's notices in the closed island: their words fit the wing, none cut short.
TEST_F(LayoutFitTest, theBatteryNoticesFitTheClosedIsland)
{
    using Kind = BatteryTracker::Event::Kind;
    QStringList faults;
    for (const BatteryTracker::Event event :
         {BatteryTracker::Event{Kind::plugged, 100}, BatteryTracker::Event{Kind::unplugged, 100},
          BatteryTracker::Event{Kind::low, 30}}) {
        services->battery().onEvent(event);
        const auto notice = BatteryTracker::activity(event, Date());
        ASSERT_TRUE(notice && notice->detail);
        // The island itself, not the copy drawn once under it for the renderer's sake.
        QQuickItem* closed = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            QQuickItem* body = item(QStringLiteral("islandBody"));
            closed = body ? item(body, QStringLiteral("closedActivities")) : nullptr;
            QQuickItem* wing = closed ? item(closed, QStringLiteral("rightWing")) : nullptr;
            QQuickItem* title = wing ? item(wing, QStringLiteral("wingTitle")) : nullptr;
            return title && title->isVisible() && title->property("text") == QString::fromStdString(notice->title) &&
                   wing->property("detail") == QString::fromStdString(*notice->detail) && closed->opacity() == 1 &&
                   wing->opacity() == 1 && std::abs(closed->width() - (200 + 2 * model().activityWing())) < 0.5;
        })) << int(event.kind);
        for (const QString& fault : test::layoutFaults(closed))
            faults << QString::number(int(event.kind)) + ": " + fault;
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

namespace {

/// Every tile of the strip has come in and stands on its step: the ones added fade in, the ones beside slide
/// over, for a moment even with motion reduced.
bool tilesSettled(QQuickItem* cells)
{
    // A tile made ahead of the strip's end is made a piece at a time; until it is whole it waits undrawn at the
    // strip's start, over the first tile.
    const QQmlIncubationController* making = qmlEngine(cells)->incubationController();
    if (making && making->incubatingObjectCount() > 0) return false;
    const qreal step = cells->property("step").toReal();
    for (QQuickItem* tile : cells->property("contentItem").value<QQuickItem*>()->childItems()) {
        if (tile->objectName() != "trayCell" || !tile->isVisible()) continue;
        const qreal steps = tile->x() / step;
        if (tile->opacity() < 1 || tile->scale() != 1 || std::abs(steps - std::round(steps)) > 0.01) return false;
    }
    return true;
}

}  // namespace

// The Tray tab with five files, in each island size: the tiles that show show whole, the others lie beyond the
// card's edge, to be scrolled to.
TEST_F(LayoutFitTest, theTrayTabShowsFiveFilesAsWholeTilesInEveryIslandSize)
{
    std::vector<std::string> files;
    for (const char* name : {"contrato.pdf", "foto.png", "notas.txt", "planilha.csv", "video.mp4"}) {
        files.push_back((home.path() / name).string());
        test::writeFile(files.back(), "x");
    }
    services->tray().add(files);
    ASSERT_TRUE(test::waitUntil([&] { return services->tray().entries().size() == files.size(); }));
    open();
    model().setTab(IslandTab::tray);
    QStringList faults;
    for (const IslandSize size : {IslandSize::normal, IslandSize::large, IslandSize::half}) {
        const std::string sizeName(IslandSizes::rawValue(size));
        preferences.preferences().set(IslandSizes::key, sizeName);
        QQuickItem* card = nullptr;
        QQuickItem* cells = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            QQuickItem* island = item(QStringLiteral("drawnIsland"));
            QQuickItem* open = island ? item(island, QStringLiteral("openIsland")) : nullptr;
            card = open ? item(open, QStringLiteral("filesCard")) : nullptr;
            cells = card ? item(card, QStringLiteral("trayCells")) : nullptr;
            return card && cells && opaque(cells) && cells->property("count").toInt() == int(files.size()) &&
                   std::abs(open->width() - model().openSize().width()) < 0.5 && !cells->property("moving").toBool() &&
                   tilesSettled(cells);
        })) << sizeName;
        // A drawn window: a tile made since the last frame is laid out only as it is drawn.
        panel().grabWindow();
        keepShot(panel(), QString::fromStdString("tray-" + sizeName));
        const QString where = QString::fromStdString(sizeName + ": ");
        for (const QString& fault : test::layoutFaults(card)) faults << where + fault;
        // At the start and scrolled to the end, where the add tile shows.
        for (const char* end : {"start", "end"}) {
            if (end == std::string("end")) {
                QMetaObject::invokeMethod(cells, "positionViewAtEnd");
                panel().grabWindow();
                keepShot(panel(), QString::fromStdString("tray-" + sizeName + "-end"));
            }
            const QRectF shown(0, 0, cells->width(), cells->height());
            QStringList drawnWhole;
            for (QQuickItem* tile : cells->property("contentItem").value<QQuickItem*>()->childItems()) {
                QQuickItem* shape = tile->objectName() == "trayCell" ? tile : item(tile, QStringLiteral("addTile"));
                if (!shape || !tile->isVisible()) continue;
                const QRectF drawn = shape->mapRectToItem(cells, QRectF(0, 0, shape->width(), shape->height()));
                const QString name = shape == tile ? tile->property("entry").toMap().value("name").toString()
                                                   : shape->objectName();
                if (drawn.intersects(shown) && !shown.contains(drawn))
                    faults << where + end + ": " + name + " is cut at the edge";
                else if (drawn.intersects(shown)) drawnWhole << name;
            }
            if (end == std::string("end") && !drawnWhole.contains("addTile"))
                faults << where + "the add tile does not show at the end";
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

namespace {

/// Every card at every span the grid of one island size allows.
class EveryCardFitTest : public LayoutFitTest, public testing::WithParamInterface<IslandSize> {};

}  // namespace

// Every card, at every span the grid allows in an island size, in Portuguese: no text wider than its box, cut
// short, broken inside a word, leaving its card or over another text or a button, and no card over another.
TEST_P(EveryCardFitTest, fitsItsTextsAtEverySpan)
{
    const IslandSize size = GetParam();
    const std::string sizeName(IslandSizes::rawValue(size));
    preferences.preferences().set(IslandSizes::key, sizeName);
    open();
    QStringList faults;
    for (const Layout& layout : layouts(size)) {
        const std::vector<HomeGridItem> cards = GridNotation::cards(layout.cards);
        std::string widgets;
        for (const HomeGridItem& card : cards) widgets += (widgets.empty() ? "" : ",") + raw(card.widget);
        const std::string stored = GridNotation::storedText(cards);
        preferences.preferences().set("homeWidgets", widgets);
        preferences.preferences().set(HomeGrid::key, stored);
        const QString where = QString::fromStdString(GridNotation::text(layout.span) + " ");
        // The grid reads the layout and draws it, its gaps filled by the cards beside them and the calendar
        // without access left out: what it draws is looked at.
        ASSERT_TRUE(test::waitUntil([&] { return atSize(size) && services->home().layout().storedGrid == stored; }))
            << where.toStdString();
        const std::vector<HomeGridItem> drawn = services->home().cards();
        if (drawn.empty()) continue;
        QList<QQuickItem*> frames;
        ASSERT_TRUE(test::waitUntil([&] { return !(frames = settled(drawn)).isEmpty(); })) << where.toStdString();
        for (const QString& fault : test::overlaps(item(QStringLiteral("pageArea")), frames)) faults << where + fault;
        for (const HomeGridItem& card : drawn) {
            if (std::find(layout.looked.begin(), layout.looked.end(), card.widget) == layout.looked.end()) continue;
            const QString name = QString::fromStdString(GridNotation::text(card));
            QQuickItem* frame = item(QStringLiteral("homeCard_") + QString::fromStdString(raw(card.widget)));
            for (const QString& fault : test::layoutFaults(frame)) faults << where + name + ": " + fault;
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

namespace {

/// A calendar granted and full: three events today, beside the overdue reminders, in a folder that also takes
/// new reminders, so the calendar card shows its agenda and its field.
class CalendarLayoutFitTest : public LayoutFitTest {
protected:
    void SetUp() override
    {
        const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();
        const std::string tomorrow = QDate::currentDate().addDays(1).toString("yyyyMMdd").toStdString();
        for (const char* title : {"Reunião de equipe", "Dentista", "Aula de piano"}) {
            // Floating times from the start of today to the end of tomorrow: under way whenever the test runs.
            test::writeFile(
                home.path() / "agenda" / "pessoal" / (std::string(title) + ".ics"),
                std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Teste//PT\r\nBEGIN:VEVENT\r\nUID:") + title +
                    "\r\nSUMMARY:" + title + "\r\nDTSTART:" + today + "T000100\r\nDTEND:" + tomorrow +
                    "T235900\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        }
        preferences.preferences().set(CalendarService::folderKey, (home.path() / "agenda").string());
        LayoutFitTest::SetUp();
    }
};

}  // namespace

// The calendar card at every span of every island size, with its agenda full and the field that adds a reminder:
// all of it stands inside the card, in both colour schemes (the island keeps its own in both).
TEST_F(CalendarLayoutFitTest, theCalendarCardKeepsItsAgendaAndFieldInsideAtEverySpan)
{
    ASSERT_TRUE(test::waitUntil([&] { return services->calendar().ahead().size() == 3; }));
    open();
    QStringList faults;
    for (const bool light : {false, true}) {
        for (const IslandSize size : IslandSizes::allCases) {
            setLook(light, size);
            const std::string sizeName(IslandSizes::rawValue(size));
            const int columns = IslandSizes::columns(size), rows = IslandSizes::rows(size);
            for (int w = HomeWidgetInfo::minSpan(HomeWidget::calendar).w; w <= columns; ++w) {
                for (int h = 1; h <= rows; ++h) {
                    const std::string card = "calendar " + std::to_string(w) + "x" + std::to_string(h) + "@0,0";
                    const QString where = QString::fromStdString(sizeName + (light ? " light " : " dark ") + card +
                                                                 ": ");
                    QQuickItem* frame = alone(size, card);
                    ASSERT_TRUE(frame) << where.toStdString();
                    if (w == columns && h == rows) keepShot(panel(), QString::fromStdString("calendar-" + sizeName));
                    for (const QString& fault : test::layoutFaults(frame)) faults << where + fault;
                }
            }
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

namespace {

/// What a pop-up draws, in the window's coordinates: its background's frame.
QRectF shownRect(QObject* popup)
{
    QQuickItem* background = popup->property("background").value<QQuickItem*>();
    return background ? background->mapRectToScene(QRectF(0, 0, background->width(), background->height())) : QRectF();
}

/// The entry of `menu` that opens `submenu`.
QQuickItem* entryOpening(QObject* menu, const QString& submenu)
{
    QQuickItem* list = menu->property("contentItem").value<QQuickItem*>();
    QQuickItem* entries = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    for (QQuickItem* entry : entries ? entries->childItems() : QList<QQuickItem*>()) {
        const auto* opens = entry->property("subMenu").value<QObject*>();
        if (opens && opens->objectName() == submenu) return entry;
    }
    return nullptr;
}

}  // namespace

// The stack's menu of a right click at the corner of a stack card in the bottom right of Home, its order submenu
// and a member's moves, in every island size and both colour schemes: each stands inside the open island, whose
// shape cuts off what lies beyond it, and each entry that opens the next is within reach.
TEST_F(LayoutFitTest, theStackMenuAndItsSubmenusStayInsideTheIslandInEverySize)
{
    QStringList faults;
    const int w = HomeWidgetInfo::minSpan(HomeWidget::stack).w;
    for (const bool light : {false, true}) {
        for (const IslandSize size : IslandSizes::allCases) {
            setLook(light, size);
            const std::string sizeName(IslandSizes::rawValue(size));
            const int columns = IslandSizes::columns(size), rows = IslandSizes::rows(size);
            const QString where = QString::fromStdString(sizeName + (light ? " light: " : " dark: "));
            // A click outside the last menu may have closed the island.
            open();
            QQuickItem* card = alone(size, "stack " + std::to_string(w) + "x1@" + std::to_string(columns - w) + "," +
                                               std::to_string(rows - 1));
            ASSERT_TRUE(card) << where.toStdString();
            auto* menu = card->findChild<QObject*>(QStringLiteral("stackMembersMenu"));
            ASSERT_TRUE(menu) << where.toStdString();
            QQuickItem* open = item(QStringLiteral("openIsland"));
            const QRectF island = open->mapRectToScene(QRectF(0, 0, open->width(), open->height()));
            const QPointF corner = card->mapToScene(QPointF(card->width() - 6, card->height() - 6));
            QTest::mouseClick(&panel(), Qt::RightButton, {}, corner.toPoint());
            // Each menu once it has opened and stands still, then the entry that opens the next.
            QObject* shown = menu;
            for (const QString& next :
                 {QStringLiteral("stackOrderMenu"), QStringLiteral("stackOrder_music"), QString()}) {
                ASSERT_TRUE(test::waitUntil([&] {
                    return shown->property("opened").toBool() && !QQuickTest::qIsPolishScheduled(&panel());
                })) << where.toStdString()
                    << shown->objectName().toStdString();
                keepShot(panel(), "stack-" + QString::fromStdString(sizeName) + "-" + shown->objectName());
                const QRectF drawn = shownRect(shown);
                if (!island.adjusted(-1, -1, 1, 1).contains(drawn))
                    faults << where + shown->objectName() +
                                  QStringLiteral(" reaches (%1, %2)-(%3, %4) beyond the "
                                                 "island's (%5, %6)-(%7, %8)")
                                      .arg(drawn.left())
                                      .arg(drawn.top())
                                      .arg(drawn.right())
                                      .arg(drawn.bottom())
                                      .arg(island.left())
                                      .arg(island.top())
                                      .arg(island.right())
                                      .arg(island.bottom());
                if (next.isEmpty()) break;
                QQuickItem* entry = entryOpening(shown, next);
                ASSERT_TRUE(entry) << where.toStdString() << next.toStdString();
                // A menu taller than the island scrolls to the entry, as the wheel would.
                QQuickItem* list = shown->property("contentItem").value<QQuickItem*>();
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                const QRectF reach = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
                if (!drawn.contains(reach.center()) || !island.contains(reach.center())) {
                    faults << where + entry->property("text").toString() + " is out of reach";
                    break;
                }
                QTest::mouseClick(&panel(), Qt::LeftButton, {}, reach.center().toPoint());
                shown = card->findChild<QObject*>(next);
                ASSERT_TRUE(shown) << next.toStdString();
            }
            for (QObject* popup : card->findChildren<QObject*>()) {
                if (popup->inherits("QQuickMenu")) QMetaObject::invokeMethod(popup, "close");
            }
            const QPointer<QObject> closing(menu);
            ASSERT_TRUE(test::waitUntil([&] { return !closing || !closing->property("visible").toBool(); }));
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(LayoutFitTest, EveryCardFitTest, testing::ValuesIn(IslandSizes::allCases),
                         [](const testing::TestParamInfo<IslandSize>& size) {
                             return std::string(IslandSizes::rawValue(size.param));
                         });
