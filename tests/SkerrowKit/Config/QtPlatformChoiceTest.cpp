/*
 * Checks which Qt platform plugin the program asks for at start, and the reason it gives. decide()
 * works on a session, two environment values and the arguments passed to it, so the tests never
 * touch the real environment.
 */
#include "SkerrowKit/Config/QtPlatformChoice.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(QtPlatformChoice, xcbUnlessTheUserChoseOrThereIsNoXwayland)
{
    const DesktopSession x11{};
    const DesktopSession wayland{.wayland = true, .desktop = DesktopSession::Desktop::gnome};
    struct Case {
        const char* name;
        DesktopSession session;
        std::optional<std::string> qpaPlatform;
        std::optional<std::string> display;
        std::vector<std::string> arguments;
        std::optional<std::string> platform;
    };
    // An empty platform means that decide() asks for none, because the user named one in
    // QT_QPA_PLATFORM or on the command line, or because a Wayland session has no DISPLAY. There a
    // DISPLAY is the sign of Xwayland, which xcb needs to connect.
    const Case cases[] = {
        {"X11 session", x11, std::nullopt, ":0", {"brimlet"}, "xcb"},
        {"Wayland with Xwayland", wayland, std::nullopt, ":1", {"brimlet"}, "xcb"},
        {"Wayland without Xwayland", wayland, std::nullopt, std::nullopt, {"brimlet"}, std::nullopt},
        {"QT_QPA_PLATFORM", wayland, "wayland", ":1", {"brimlet"}, std::nullopt},
        {"offscreen in tests", x11, "offscreen", std::nullopt, {"brimlet"}, std::nullopt},
        {"-platform", wayland, std::nullopt, ":1", {"brimlet", "-platform", "wayland"}, std::nullopt},
        {"--platform", x11, std::nullopt, ":0", {"brimlet", "--platform", "offscreen"}, std::nullopt},
        // The program's own name is no option, and a link that names the word is no option either.
        {"a link", wayland, std::nullopt, ":1", {"brimlet", "brimlet://open?tab=tray"}, "xcb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choice = QtPlatformChoice::decide(c.session, c.qpaPlatform, c.display, c.arguments);
        EXPECT_EQ(choice.platform, c.platform);
        // A reason is required even when no platform is chosen.
        EXPECT_FALSE(choice.reason.empty());
    }
}

TEST(QtPlatformChoice, theReasonNamesWhatDecided)
{
    const DesktopSession wayland{.wayland = true};
    EXPECT_EQ(QtPlatformChoice::decide(wayland, "wayland", ":1", {"brimlet"}).reason,
              "pedido em QT_QPA_PLATFORM=wayland");
    // Just the display part is compared, which leaves the rest of the sentence free to change.
    EXPECT_NE(QtPlatformChoice::decide(wayland, std::nullopt, ":7", {"brimlet"}).reason.find("DISPLAY=:7"),
              std::string::npos);
}
