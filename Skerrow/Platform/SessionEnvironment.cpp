/*
 * Gathers the four environment variables that session detection works from and passes them on
 * unjudged.
 */
#include "Skerrow/Platform/SessionEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

namespace skerrow {
namespace {

std::optional<std::string> variable(const char* name)
{
    const QByteArray value = qgetenv(name);
    // qgetenv gives an empty array for an unset variable too, so both cases reach detection as
    // absent.
    if (value.isEmpty()) return std::nullopt;
    return value.toStdString();
}

}  // namespace

DesktopSession currentDesktopSession()
{
    return DesktopSession::detect({
        .sessionType = variable("XDG_SESSION_TYPE"),
        .waylandDisplay = variable("WAYLAND_DISPLAY"),
        .currentDesktop = variable("XDG_CURRENT_DESKTOP"),
        .swaySocket = variable("SWAYSOCK"),
    });
}

}  // namespace skerrow
