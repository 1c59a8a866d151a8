#pragma once

#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Home/HomeCardSlot.h"
#include "Skerrow/Home/HomeModel.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include "tests/Skerrow/Shell/LaunchedApp.h"
#include "tests/SkerrowKit/Features/Home/GridNotation.h"
#include "tests/support/DrawnItems.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace skerrow::test {

/// The window as drawn, kept in the folder BRIMLET_TEST_SHOTS names, to be looked at.
inline void keepShot(QQuickWindow& window, const QString& name)
{
    const QString shots = qEnvironmentVariable("BRIMLET_TEST_SHOTS");
    if (!shots.isEmpty()) window.grabWindow().save(shots + "/" + name + ".png");
}

inline std::string raw(HomeWidget widget) { return std::string(HomeWidgetInfo::rawValue(widget)); }

/// Drawn whole: it and every item above it visible and opaque.
inline bool opaque(QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (!item->isVisible() || item->opacity() < 1) return false;
    }
    return true;
}

/// The running app with its island open on Home, motion reduced so that every card stands still where it is
/// placed.
class LayoutFitTest : public LaunchedApp {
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

    QQuickItem* item(QQuickItem* root, const QString& name) { return test::findDrawn(root, name); }
    QQuickItem* item(const QString& name) { return item(panel().contentItem(), name); }

    /// Whether the open island's content has faded in: until then nothing of it is drawn, nor looked at. The
    /// closed island's placeholder has the same name.
    bool contentShown()
    {
        QQuickItem* open = item(QStringLiteral("openIsland"));
        QQuickItem* content = open ? item(open, QStringLiteral("openContent")) : nullptr;
        return content && content->opacity() == 1;
    }

    /// Whether the island and its Home grid have taken the size.
    bool sized(IslandSize size)
    {
        QQuickItem* island = item(QStringLiteral("drawnIsland"));
        QQuickItem* open = island ? item(island, QStringLiteral("openIsland")) : nullptr;
        return open && model().islandSize() == size &&
               services->home().islandSize() == QString::fromStdString(std::string(IslandSizes::rawValue(size))) &&
               std::abs(open->width() - model().openSize().width()) < 0.5 &&
               std::abs(open->height() - model().openSize().height()) < 0.5;
    }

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

    /// The desktop's scheme (which the island does not follow) and the island's size, as the preferences set them.
    void setLook(bool light, IslandSize size)
    {
        displayOptions.setPreferLight(light);
        preferences.preferences().set(IslandSizes::key, std::string(IslandSizes::rawValue(size)));
    }

    /// Home with one card alone at its cells ("stack 2x1@3,1"): its frame once it stands there in `size`, none when
    /// it never does.
    QQuickItem* alone(IslandSize size, const std::string& card)
    {
        const std::vector<HomeGridItem> cards = GridNotation::cards({card});
        const std::string stored = GridNotation::storedText(cards);
        preferences.preferences().set("homeWidgets", raw(cards.front().widget));
        preferences.preferences().set(HomeGrid::key, stored);
        QList<QQuickItem*> frames;
        test::waitUntil([&] {
            return atSize(size) && services->home().layout().storedGrid == stored &&
                   !(frames = settled(services->home().cards())).isEmpty();
        });
        return frames.value(0);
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

}  // namespace skerrow::test
