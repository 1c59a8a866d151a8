/*
 * Classifies the session purely from the environment values it is handed, so equal input gives
 * equal output. Display protocol and desktop are settled independently, and a desktop that nothing
 * matches keeps its default, other.
 */
#include "SkerrowKit/Island/DesktopSession.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace skerrow {
namespace {

// Compares whole names, ignoring case: "ubuntu:GNOME" is tried as "ubuntu", then "GNOME", and
// matches; "GNOME-Classic" alone does not.
bool names(const std::optional<std::string>& desktops, std::string_view wanted)
{
    if (!desktops) return false;
    std::string_view rest = *desktops;
    while (!rest.empty()) {
        const auto end = rest.find(':');
        const std::string_view name = rest.substr(0, end);
        if (std::ranges::equal(name, wanted, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

DesktopSession DesktopSession::detect(const Environment& environment)
{
    DesktopSession session;
    // A Wayland display is the surer sign: a session started by hand often names no type.
    session.wayland = environment.waylandDisplay || (environment.sessionType && *environment.sessionType == "wayland");
    // The order is a precedence: a set swaySocket counts only when neither GNOME nor KDE is named.
    if (names(environment.currentDesktop, "GNOME")) session.desktop = Desktop::gnome;
    else if (names(environment.currentDesktop, "KDE")) session.desktop = Desktop::plasma;
    else if (environment.swaySocket || names(environment.currentDesktop, "sway")) session.desktop = Desktop::sway;
    return session;
}

}  // namespace skerrow
