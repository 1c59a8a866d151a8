#pragma once

#include <QQuickView>

#include <functional>

namespace skerrow {

/// The window of a presence: like the island's panel frameless, above other windows on every workspace and out
/// of the taskbar, but it never takes the keyboard. It tells when the pointer enters or leaves it and when it is
/// pressed; the press goes no further.
class PresencePanel : public QQuickView {
    Q_OBJECT

public:
    PresencePanel();

    std::function<void()> onEnter = [] {};
    std::function<void()> onExit = [] {};
    std::function<void()> onClick = [] {};

    /// Shows it with its workspace hints, in front.
    void present();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace skerrow
