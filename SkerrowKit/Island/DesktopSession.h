#pragma once

#include <optional>
#include <string>

namespace skerrow {

/// The kind of desktop session the program runs in, as its environment tells it: what decides how the island
/// is placed and which route its global keys take.
struct DesktopSession {
    enum class Desktop { gnome, plasma, sway, other };

    /// What the session's launcher puts in the environment (unset and empty alike are nothing).
    struct Environment {
        std::optional<std::string> sessionType{};  // XDG_SESSION_TYPE
        std::optional<std::string> waylandDisplay{};  // WAYLAND_DISPLAY
        std::optional<std::string> currentDesktop{};  // XDG_CURRENT_DESKTOP, names joined by ":"
        std::optional<std::string> swaySocket{};  // SWAYSOCK: sway names no desktop of its own
    };

    bool wayland = false;
    Desktop desktop = Desktop::other;

    static DesktopSession detect(const Environment& environment);

    bool operator==(const DesktopSession&) const = default;
};

}  // namespace skerrow
