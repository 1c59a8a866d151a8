#include "Skerrow/Platform/WorkspaceEvents.h"

#include "Skerrow/Platform/X11Properties.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <cstdlib>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(workspaceLog, "com.vardel.brimlet.workspace")

const QString login1Service = QStringLiteral("org.freedesktop.login1");

}  // namespace

LinuxWorkspaceEvents::LinuxWorkspaceEvents(QDBusConnection systemBus, QObject* parent)
    : WorkspaceEvents(parent), m_bus(std::move(systemBus))
{
    // Only a signal subscription: nothing is called on logind, so nothing is started through bus activation.
    if (m_bus.isConnected()) {
        m_wakeAvailable = m_bus.connect(login1Service, QStringLiteral("/org/freedesktop/login1"),
                                        QStringLiteral("org.freedesktop.login1.Manager"),
                                        QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(QDBusMessage)));
    }
    if (!m_wakeAvailable) {
        qCInfo(workspaceLog, "wake is not reported: %s", qPrintable(m_bus.lastError().message()));
    }

    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        qCInfo(workspaceLog, "not on X11: workspace and activation changes are not reported");
        return;
    }
    m_connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_currentDesktopAtom = X11Properties::atom(m_connection, "_NET_CURRENT_DESKTOP");
    m_activeWindowAtom = X11Properties::atom(m_connection, "_NET_ACTIVE_WINDOW");
    if (m_currentDesktopAtom == XCB_ATOM_NONE || m_activeWindowAtom == XCB_ATOM_NONE) return;

    // The root's event mask is per client and Qt selects its own events on it: add ours to them.
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, root), nullptr);
    if (!attributes) return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(m_connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);

    m_root = root;
    m_currentDesktop = readRoot(m_currentDesktopAtom, XCB_ATOM_CARDINAL);
    m_activeWindow = readRoot(m_activeWindowAtom, XCB_ATOM_WINDOW);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

LinuxWorkspaceEvents::~LinuxWorkspaceEvents()
{
    if (m_root && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void LinuxWorkspaceEvents::prepareForSleep(const QDBusMessage& message)
{
    // The subscription names logind already; the sender is checked against the name's current owner all the
    // same, so a signal from any other peer on the bus never counts as a wake.
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(login1Service);
    if (!owner.isValid() || owner.value() != message.service()) return;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 1 || arguments[0].userType() != QMetaType::Bool) return;
    // true goes to sleep, false is back.
    if (arguments[0].toBool()) emit sleeping();
    else emit woke();
}

bool LinuxWorkspaceEvents::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window != m_root) return false;

    // A property can be rewritten with the value it has: only a different value is a change.
    if (notify->atom == m_currentDesktopAtom) {
        const auto now = readRoot(m_currentDesktopAtom, XCB_ATOM_CARDINAL);
        if (now != m_currentDesktop) {
            m_currentDesktop = now;
            emit spaceChanged();
        }
    } else if (notify->atom == m_activeWindowAtom) {
        const auto now = readRoot(m_activeWindowAtom, XCB_ATOM_WINDOW);
        if (now != m_activeWindow) {
            m_activeWindow = now;
            emit applicationActivated();
        }
    }
    // Qt keeps its own use of the event.
    return false;
}

std::optional<std::uint32_t> LinuxWorkspaceEvents::readRoot(std::uint32_t property, std::uint32_t type) const
{
    const auto values = X11Properties::cardinals(m_connection, m_root, property, type, 1);
    if (values.empty()) return std::nullopt;
    return values.front();
}

}  // namespace skerrow
