#include "Skerrow/Shell/StatusItem.h"

#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Platform/ShortTime.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

#include <algorithm>

namespace skerrow {
namespace {

constexpr char tagProperty[] = "statusMenuTag";

/// The icon theme's name of the tray's symbolic icon, which a tray that tints its icons looks up.
const QString themeName = QStringLiteral("com.vardel.brimlet-status-symbolic");

/// The shape of the symbolic icon in one colour.
QImage inked(const QImage& shape, const QColor& ink)
{
    QImage out = shape;
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), ink);
    return out;
}

/// The symbolic icon drawn for a tray that takes the picture as it is: light, with a dark rim, so that it reads
/// on a dark panel and on a light one alike.
QPixmap drawnForBoth(int size)
{
    QImage shape(size, size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        QSvgRenderer(QStringLiteral(":/icons/status-symbolic.svg")).render(&painter);
    }
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    const QImage rim = inked(shape, QColor(0x1c, 0x1c, 0x1e));
    const int width = std::max(1, size / 16);
    for (int dx = -width; dx <= width; dx += width) {
        for (int dy = -width; dy <= width; dy += width) painter.drawImage(dx, dy, rim);
    }
    painter.drawImage(0, 0, inked(shape, QColor(0xf2, 0xf2, 0xf7)));
    return QPixmap::fromImage(out);
}

/// An icon that carries the theme's name for trays that look it up, and draws itself for the others.
class NamedIconEngine : public QIconEngine {
public:
    NamedIconEngine(QString name, QIcon drawn) : m_name(std::move(name)), m_drawn(std::move(drawn)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_drawn.paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_drawn.pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_drawn.availableSizes(mode, state);
    }
    QString iconName() override { return m_name; }
    QIconEngine* clone() const override { return new NamedIconEngine(m_name, m_drawn); }

private:
    QString m_name;
    QIcon m_drawn;
};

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
        for (const int size : {16, 22, 24, 32, 48}) drawn.addPixmap(drawnForBoth(size));
        return QIcon(new NamedIconEngine(themeName, drawn));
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
