/*
 * Chooses how global keys are taken in a session and builds the object that takes them. The
 * session's desktop and the services found on the bus become a set of offers, HotkeyRoutes::pick
 * turns these into one route, and the route decides the kind of grabs.
 */
#include "Skerrow/Platform/DesktopKeys.h"

#include "Skerrow/Platform/GnomeShortcutSettings.h"
#include "Skerrow/Platform/PlasmaKeyGrabs.h"
#include "Skerrow/Platform/PortalKeyGrabs.h"
#include "Skerrow/Platform/X11KeyGrabs.h"

#include <QDBusConnection>
#include <QLoggingCategory>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(hotkeyLog, "com.vardel.brimlet.hotkeys")

const char* routeName(HotkeyRoute route)
{
    switch (route) {
    case HotkeyRoute::x11Grabs: return "X11";
    case HotkeyRoute::plasmaShortcuts: return "kglobalaccel";
    case HotkeyRoute::portalShortcuts: return "portal";
    case HotkeyRoute::gnomeSettings: return "GNOME settings";
    case HotkeyRoute::none: return "none";
    }
    // Reached only by a value outside the enumerators; without a default label, a compiler can
    // warn when a new route is not named above.
    return "none";
}

}  // namespace

DesktopKeys DesktopKeys::of(const DesktopSession& session)
{
    // Only a Wayland session asks anything: an X11 one takes its keys from the X server.
    const auto bus = QDBusConnection::sessionBus();
    const bool plasma = session.wayland && session.desktop == DesktopSession::Desktop::plasma;
    const bool gnome = session.wayland && session.desktop == DesktopSession::Desktop::gnome;
    const bool plasmaService = plasma && PlasmaKeyGrabs::present(bus);
    // The order matters: the portal is asked about only once Plasma's own service is known to be
    // absent, and the GNOME settings only in a GNOME Wayland session.
    const HotkeyRoutes::Offers offers{
        .plasmaService = plasmaService,
        .portalShortcuts = session.wayland && !plasmaService && PortalKeyGrabs::present(bus),
        .gnomeShortcuts = gnome && GnomeShortcutSettings::available(),
    };
    DesktopKeys keys{session, HotkeyRoutes::pick(session, offers), nullptr};
    switch (keys.route) {
    case HotkeyRoute::x11Grabs: keys.grabs = std::make_shared<X11KeyGrabs>(); break;
    case HotkeyRoute::plasmaShortcuts: keys.grabs = std::make_shared<PlasmaKeyGrabs>(bus); break;
    case HotkeyRoute::portalShortcuts: keys.grabs = std::make_shared<PortalKeyGrabs>(bus); break;
    case HotkeyRoute::gnomeSettings:
    // These two routes still get an object, so grabs is not null whichever route is picked.
    case HotkeyRoute::none: keys.grabs = std::make_shared<NoKeyGrabs>(); break;
    }
    qCDebug(hotkeyLog, "key route: %s", routeName(keys.route));
    return keys;
}

}  // namespace skerrow
