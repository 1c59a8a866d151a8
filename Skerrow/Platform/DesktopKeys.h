#pragma once

#include "Skerrow/Platform/KeyGrabs.h"
#include "SkerrowKit/Island/DesktopSession.h"
#include "SkerrowKit/Island/HotkeyRoute.h"

#include <memory>

namespace skerrow {

/// The route the global keys take in this session, and the grabs that serve it: X11's in an X11 session,
/// Plasma's service in a Plasma Wayland session, none where the program cannot take a key itself.
struct DesktopKeys {
    DesktopSession session{};
    HotkeyRoute route = HotkeyRoute::none;
    std::shared_ptr<KeyGrabs> grabs{};

    /// Asks the session bus and the installed settings schemas, once, at start.
    static DesktopKeys of(const DesktopSession& session);
};

}  // namespace skerrow
