#include "Skerrow/Shell/StatusItem.h"

#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Platform/ShortTime.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <algorithm>

namespace skerrow {
namespace {

constexpr char tagProperty[] = "statusMenuTag";

QPixmap drawnImage(int scale)
{
    QPixmap pixmap(18 * scale, 18 * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);

    QPainterPath fin(QPointF(4, 12.4));
    fin.cubicTo(QPointF(6, 11.9), QPointF(7, 9), QPointF(9, 6));
    fin.cubicTo(QPointF(10, 4.5), QPointF(11.2, 3.6), QPointF(12.6, 3.2));
    fin.cubicTo(QPointF(12, 5), QPointF(11.7, 7), QPointF(12.1, 9));
    fin.cubicTo(QPointF(12.4, 10.6), QPointF(12.9, 11.7), QPointF(13.6, 12.4));
    fin.closeSubpath();
    painter.fillPath(fin, ink);

    QPainterPath wave(QPointF(2, 14.6));
    wave.cubicTo(QPointF(4, 13.5), QPointF(5.5, 13.5), QPointF(7, 14.2));
    wave.cubicTo(QPointF(8.5, 14.9), QPointF(10, 14.9), QPointF(11.5, 14.2));
    wave.cubicTo(QPointF(13, 13.5), QPointF(14.5, 13.5), QPointF(16, 14.6));
    painter.strokePath(wave, QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    return pixmap;
}

}  // namespace

StatusItem::StatusItem(Actions actions, QObject* parent)
    : QObject(parent),
      m_actions(std::move(actions)),
      m_menu(std::make_unique<QMenu>()),
      m_icon(std::make_unique<QSystemTrayIcon>())
{
    m_icon->setIcon(image());
    m_icon->setToolTip(QStringLiteral("Brimlet"));
    m_menu->setAccessibleName(QStringLiteral("Brimlet"));
    const auto hideItem = StatusMenu::hideItem(false, std::nullopt, "");
    for (const StatusMenuItem& item : StatusMenu::items(static_cast<bool>(m_actions.checkForUpdates), hideItem)) {
        addEntry(*m_menu, item);
    }
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusItem::menuWillOpen);
    m_icon->setContextMenu(m_menu.get());
    // A platform without a desktop (the offscreen one) has no tray to look for.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) m_icon->show();
}

StatusItem::~StatusItem() { m_icon->hide(); }

QIcon StatusItem::image()
{
    static const QIcon icon = [] {
        QIcon drawn;
        drawn.addPixmap(drawnImage(1));
        drawn.addPixmap(drawnImage(2));
        return drawn;
    }();
    return icon;
}

QAction* StatusItem::addEntry(QMenu& menu, const StatusMenuItem& item, QAction* before)
{
    QAction* action = nullptr;
    if (item.action == StatusMenuItem::Action::separator) {
        action = new QAction(&menu);
        action->setSeparator(true);
    } else if (!item.submenu.empty()) {
        // Owned by the menu it opens from, so it goes when its entry is replaced.
        auto* submenu = new QMenu(qtext(item.title), &menu);
        for (const StatusMenuItem& choice : item.submenu) addEntry(*submenu, choice);
        action = submenu->menuAction();
    } else {
        action = new QAction(qtext(item.title), &menu);
        connect(action, &QAction::triggered, this, [this, item] { choose(item); });
    }
    if (item.tag) action->setProperty(tagProperty, *item.tag);
    menu.insertAction(before, action);
    return action;
}

void StatusItem::choose(const StatusMenuItem& item)
{
    using Action = StatusMenuItem::Action;
    switch (item.action) {
    case Action::openPreferences: m_actions.openPreferences(); break;
    case Action::checkForUpdates:
        if (m_actions.checkForUpdates) m_actions.checkForUpdates();
        break;
    case Action::hide:
        if (item.hide) m_actions.setManualHide(item.hide);
        break;
    case Action::showIsland: m_actions.setManualHide(std::nullopt); break;
    case Action::quit: m_actions.quit(); break;
    case Action::none:
    case Action::separator: break;
    }
}

void StatusItem::menuWillOpen()
{
    const QList<QAction*> entries = m_menu->actions();
    const auto found = std::find_if(entries.begin(), entries.end(), [](QAction* action) {
        return action->property(tagProperty) == QVariant(StatusMenu::hideItemTag);
    });
    if (found == entries.end()) return;
    QAction* old = *found;
    const auto next = entries.indexOf(old) + 1 < entries.size() ? entries[entries.indexOf(old) + 1] : nullptr;

    const bool hidden = m_actions.hiddenNow();
    const auto meeting = hidden ? std::nullopt : m_actions.nextMeeting();
    const std::string start = meeting ? shortTime(meeting->event.start).toStdString() : "";
    m_menu->removeAction(old);
    if (QMenu* submenu = old->menu()) submenu->deleteLater();
    else old->deleteLater();
    addEntry(*m_menu, StatusMenu::hideItem(hidden, meeting, start), next);
}

}  // namespace skerrow
