#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace skerrow {

/// What the desktop tells about itself: the machine woke, another workspace came to the front, another window
/// became active. This base reports nothing by itself; tests emit its signals directly.
class WorkspaceEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    /// The machine is about to sleep.
    void sleeping();
    /// The machine came back from sleep.
    void woke();
    /// Another workspace is now the current one.
    void spaceChanged();
    /// Another window, and so possibly another application, became the active one.
    void applicationActivated();
};

/// The Linux sources: logind's `PrepareForSleep` on the system bus for sleep and wake, and changes of the EWMH
/// `_NET_CURRENT_DESKTOP` and `_NET_ACTIVE_WINDOW` properties of the X root window for workspaces and activation.
/// Without a system bus, or off X11, that part stays silent.
class LinuxWorkspaceEvents : public WorkspaceEvents, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit LinuxWorkspaceEvents(QDBusConnection systemBus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~LinuxWorkspaceEvents() override;

    /// A system bus is connected, so logind's wake signal can arrive.
    bool wakeAvailable() const { return m_wakeAvailable; }
    /// The display is X11 and its root window's property changes are watched.
    bool desktopAvailable() const { return m_root != 0; }

public slots:
    /// logind's sleep signal; the bus delivers it only to a public slot.
    void prepareForSleep(const QDBusMessage& message);

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    /// The single 32-bit value of a root window property of the given type, none when absent or malformed.
    std::optional<std::uint32_t> readRoot(std::uint32_t property, std::uint32_t type) const;

    QDBusConnection m_bus;
    bool m_wakeAvailable = false;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_currentDesktopAtom = 0;
    std::uint32_t m_activeWindowAtom = 0;
    std::optional<std::uint32_t> m_currentDesktop;
    std::optional<std::uint32_t> m_activeWindow;
};

}  // namespace skerrow
