#pragma once

#include "SkerrowKit/Island/DesktopSession.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// Which of Qt's platform plugins the program asks for before its application object is made. Under Wayland
/// the island goes through Xwayland: the desktops keep an X window where it asks to be and above the others,
/// where a Wayland window has no way to ask either. Qt itself would take its Wayland plugin whenever one is
/// installed.
struct QtPlatformChoice {
    /// The plugin to ask for; nothing leaves Qt's own choice (the user's, or the only one there is).
    std::optional<std::string> platform;
    /// Why, for the log.
    std::string reason;

    /// `qpaPlatform` is QT_QPA_PLATFORM, `display` DISPLAY (unset and empty alike are nothing); `arguments` the
    /// command line, where Qt's own -platform decides too.
    static QtPlatformChoice decide(const DesktopSession& session, const std::optional<std::string>& qpaPlatform,
                                   const std::optional<std::string>& display,
                                   const std::vector<std::string>& arguments);

    bool operator==(const QtPlatformChoice&) const = default;
};

}  // namespace skerrow
