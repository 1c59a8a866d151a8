#include "Skerrow/Features/Battery/BatteryService.h"
#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Home/HomeCardSlot.h"
#include "Skerrow/Home/HomeModel.h"
#include "SkerrowKit/Config/WhatsNew.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include "tests/Skerrow/Shell/LaunchedApp.h"
#include "tests/SkerrowKit/Features/Home/GridNotation.h"
#include "tests/support/LayoutFaults.h"

#include <QQuickItem>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace skerrow;

namespace {

std::string raw(HomeWidget widget) { return std::string(HomeWidgetInfo::rawValue(widget)); }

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

/// The running app with its island open on Home, motion reduced so that every card stands still where it is
/// placed.
class LayoutFitTest : public test::LaunchedApp {
protected:
    void SetUp() override
    {
        displayOptions.setReduceMotion(true);
        preferences.preferences().set("homeCustomized", true);
        // Short reminders, overdue, more than a card shows: the card lists some and counts the others.
        const std::filesystem::path reminders = home.path() / "reminders" / "tarefas";
        for (const char* title : {"Pão", "Leite", "Café", "Chá", "Sal", "Mel", "Gás"}) {
            test::writeFile(
                reminders / (std::string(title) + ".ics"),
                std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Teste//PT\r\nBEGIN:VTODO\r\nUID:") + title +
                    "\r\nSUMMARY:" + title + "\r\nDUE;VALUE=DATE:20200101\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        }
        preferences.preferences().set(RemindersService::folderKey, (home.path() / "reminders").string());
        LaunchedApp::SetUp();
    }

    QQuickItem* item(QQuickItem* root, const QString& name)
    {
        if (root->objectName() == name) return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = item(child, name)) return found;
        }
        return nullptr;
    }
    QQuickItem* item(const QString& name) { return item(panel().contentItem(), name); }

    void open()
    {
        model().intent().open();
        ASSERT_TRUE(test::waitUntil([&] { return model().contentVisible(); }));
    }

    /// Whether the card stands at its cells, where the grid draws them.
    bool placed(const HomeGridItem& card)
    {
        const HomeCardSlot* cells = services->home().slot(card.widget);
        QQuickItem* frame = item(QStringLiteral("homeCard_") + QString::fromStdString(raw(card.widget)));
        if (!services->home().measured() || !cells || !cells->placed() || !frame || !frame->isVisible()) return false;
        return cells->col() == card.col && cells->row() == card.row && cells->w() == card.w && cells->h() == card.h &&
               std::abs(frame->x() - cells->x()) < 0.5 && std::abs(frame->y() - cells->y()) < 0.5 &&
               std::abs(frame->width() - cells->width()) < 0.5 && std::abs(frame->height() - cells->height()) < 0.5;
    }

    /// The island drawn at `size`, and Home measured for it.
    bool atSize(IslandSize size)
    {
        const QString name = QString::fromStdString(std::string(IslandSizes::rawValue(size)));
        return model().islandSize() == size && model().islandSizePanel() == size &&
               services->home().islandSize() == name;
    }

    /// The frames of the cards once each stands at its cells in full view and the window has laid out what
    /// changed (a column moves its items only at the next polish); empty until then.
    QList<QQuickItem*> settled(const std::vector<HomeGridItem>& cards)
    {
        QList<QQuickItem*> frames;
        for (const HomeGridItem& card : cards) {
            if (!placed(card)) return {};
            QQuickItem* frame = item(QStringLiteral("homeCard_") + QString::fromStdString(raw(card.widget)));
            QQuickItem* body = item(frame, QStringLiteral("cardBody"));
            if (body && body->opacity() < 1) return {};
            frames << frame;
        }
        if (frames.isEmpty() || QQuickTest::qIsPolishScheduled(&panel())) return {};
        return frames;
    }
};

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
// broken inside a word, leaving the page or over another text or a button.
// Off until the page that left no longer counts: Home's texts are still found under the page that replaced it.
TEST_F(LayoutFitTest, DISABLED_everyPageFitsItsTextsInEveryIslandSize)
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
                return area && !area->childItems().isEmpty() && area->childItems().back()->opacity() == 1 &&
                       area->childItems().front()->opacity() == 1;
            })) << where.toStdString();
            for (const QString& fault : test::layoutFaults(item(QStringLiteral("openIsland")))) faults << where + fault;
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
    model().decideWhatsNew(WhatsNew::releases().front().version, false);
    ASSERT_TRUE(model().whatsNewShown());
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
            return !frames.isEmpty() && banner && banner->isVisible();
        })) << sizeName;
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
// Off until the notices reach the closed island here: the battery's module does not show them in this app.
TEST_F(LayoutFitTest, DISABLED_theBatteryNoticesFitTheClosedIsland)
{
    using Kind = BatteryTracker::Event::Kind;
    QStringList faults;
    for (const BatteryTracker::Event event :
         {BatteryTracker::Event{Kind::plugged, 80}, BatteryTracker::Event{Kind::unplugged, 100},
          BatteryTracker::Event{Kind::low, 9}}) {
        services->battery().onEvent(event);
        QQuickItem* title = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            title = item(QStringLiteral("wingTitle"));
            QQuickItem* shown = item(QStringLiteral("closedActivities"));
            return title && title->isVisible() && !title->property("text").toString().isEmpty() && shown &&
                   shown->opacity() == 1;
        }));
        for (const QString& fault : test::layoutFaults(item(QStringLiteral("closedActivities"))))
            faults << QString::number(int(event.kind)) + ": " + fault;
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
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

INSTANTIATE_TEST_SUITE_P(LayoutFitTest, EveryCardFitTest, testing::ValuesIn(IslandSizes::allCases),
                         [](const testing::TestParamInfo<IslandSize>& size) {
                             return std::string(IslandSizes::rawValue(size.param));
                         });
