#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>

#include <cstdint>

class QTimer;
struct xcb_connection_t;

namespace skerrow {

/// The pointer anywhere on the desktop, also over other applications' windows: presses and releases of the left
/// and right buttons, and moves while someone asks for them. Positions are global, in the toolkit's y-down
/// coordinates. This base reports nothing by itself; tests emit its signals directly.
class GlobalPointer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Moves are reported only while watched: every move of the pointer would wake the program otherwise.
    virtual void watchMoves(bool watch) { m_watchingMoves = watch; }
    bool watchingMoves() const { return m_watchingMoves; }

signals:
    /// A left or right button went down.
    void pressed(Qt::MouseButton button, QPoint global);
    /// The left button came up.
    void released(QPoint global);
    /// The pointer moved; `leftDown`: the left button is held.
    void moved(QPoint global, bool leftDown);

private:
    bool m_watchingMoves = false;
};

/// The X11 source: XInput 2 raw button events selected on the root window, which reach us whatever window is
/// under the pointer and whoever grabs it, the position read as each comes; moves by looking at the position a
/// few times a second while watched. Off X11, or without XInput 2.1, it stays silent.
class X11GlobalPointer : public GlobalPointer, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11GlobalPointer(QObject* parent = nullptr);
    ~X11GlobalPointer() override;

    /// The raw events are selected.
    bool available() const { return m_root != 0; }
    void watchMoves(bool watch) override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void select(std::uint32_t bits);
    bool leftHeld() const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_opcode = 0;
    QTimer* m_movePoll = nullptr;
    QPoint m_lastPosition;
};

}  // namespace skerrow
