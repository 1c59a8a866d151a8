/*
 * Picks the Qt platform plugin through a chain of early returns in which the first rule that
 * applies wins: command line, environment variable, session type, then the presence of an X
 * display.
 */
#include "SkerrowKit/Config/QtPlatformChoice.h"

#include <algorithm>

namespace skerrow {

QtPlatformChoice QtPlatformChoice::decide(const DesktopSession& session, const std::optional<std::string>& qpaPlatform,
                                          const std::optional<std::string>& display,
                                          const std::vector<std::string>& arguments)
{
    // Qt reads "-platform" and "--platform" alike, anywhere after the program's name.
    const bool asked = arguments.size() > 1 && std::any_of(arguments.begin() + 1, arguments.end(), [](const auto& a) {
                           return a == "-platform" || a == "--platform";
                       });
    if (asked) return {std::nullopt, "pedido na linha de comando (-platform)"};
    if (qpaPlatform) return {std::nullopt, "pedido em QT_QPA_PLATFORM=" + *qpaPlatform};
    // An X11 session gets xcb whatever display holds. Past this line the session is Wayland, and
    // without a display xcb would have no X server to connect to.
    if (!session.wayland) return {"xcb", "sessão X11"};
    if (!display) return {std::nullopt, "sessão Wayland sem Xwayland (DISPLAY vazio): a ilha não fica no alto"};
    return {"xcb", "sessão Wayland: a ilha vai pelo Xwayland (DISPLAY=" + *display +
                       "), que a deixa no alto da tela e acima das janelas"};
}

}  // namespace skerrow
