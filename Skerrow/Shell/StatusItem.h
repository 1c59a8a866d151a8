#pragma once

#include "SkerrowKit/Island/ManualHide.h"
#include "SkerrowKit/Island/StatusMenu.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QIcon;
class QMenu;
class QSystemTrayIcon;

namespace skerrow {

/// The optional icon in the desktop's tray and its menu: the preferences, the update check when there is an
/// updater, hiding the island by hand (or showing it again), and quitting.
class StatusItem : public QObject {
    Q_OBJECT

public:
    /// What the menu's entries do, and what the hide entry asks as the menu opens.
    struct Actions {
        std::function<void()> openPreferences;
        /// Nothing without an updater: the menu then has no update check.
        std::function<void()> checkForUpdates;
        std::function<void(std::optional<ManualHide>)> setManualHide;
        std::function<void()> quit;
        /// The island is hidden by hand now.
        std::function<bool()> hiddenNow;
        std::function<std::optional<ManualHide::Meeting>()> nextMeeting;
    };

    explicit StatusItem(Actions actions, QObject* parent = nullptr);
    ~StatusItem() override;

    QSystemTrayIcon& icon() { return *m_icon; }
    QMenu& menu() { return *m_menu; }

    /// Adapts the hide entry to the island and the calendar of this moment; runs each time the menu opens.
    void menuWillOpen();

    /// The fin over a small wave: the icon theme's symbolic icon, which trays that tint their icons look up by
    /// name, drawn light with a dark rim for the trays that show the picture as it is.
    static QIcon image();

private:
    QAction* addEntry(QMenu& menu, const StatusMenuItem& item, QAction* before = nullptr);
    void choose(const StatusMenuItem& item);

    Actions m_actions;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

}  // namespace skerrow
