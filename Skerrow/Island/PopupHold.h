#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QQuickItem;
class QQuickWindow;

namespace skerrow {

/// Keeps the open island open while a menu or another pop-up of its window is up: over a pop-up the pointer is
/// no longer over the island, and a submenu may stand where its menu was. It watches the window's overlay, where
/// every pop-up of the window shows whoever made it, so a new menu cannot forget to hold the island; tool tips,
/// which go with the pointer, hold nothing.
class PopupHold : public QObject {
    Q_OBJECT

public:
    /// Holds the island while the answer lives; an empty answer holds nothing (a closed island).
    using Keep = std::function<std::shared_ptr<void>()>;

    PopupHold(QQuickWindow& window, Keep keepOpen, QObject* parent = nullptr);

    /// Whether a pop-up holds the island now.
    bool holding() const { return bool(m_hold); }

private:
    void findOverlay();
    /// Counted a turn after a change: a menu that gives way to its submenu holds throughout.
    void recount();
    bool popupShown() const;

    QQuickWindow& m_window;
    Keep m_keepOpen;
    QPointer<QQuickItem> m_overlay;
    QTimer m_settle;
    std::shared_ptr<void> m_hold;
};

}  // namespace skerrow
