/*
 * Stages windows on a real X server and checks what X11DesktopWindows reads back from them.
 * StagedDesktop writes the properties a window manager would keep, on each window and on the root,
 * through a connection of its own. Each change ends in a round trip, so the reader's separate
 * connection finds it in place. The listing is checked first, then the front application before
 * and after a window is made active.
 */
#include "Skerrow/Platform/DesktopWindows.h"
#include "Skerrow/Platform/X11Properties.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace skerrow;

namespace {

/// Plays the window manager's part: made windows, their EWMH properties and the root's lists.
class StagedDesktop {
public:
    // Null arguments take the display from DISPLAY and its default screen; the root used is that
    // of the first screen.
    StagedDesktop() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~StagedDesktop()
    {
        // Properties on the root outlast the connection that set them, unlike the windows made
        // here, which the server destroys when the connection closes.
        for (const char* name : {"_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW", "_NET_CURRENT_DESKTOP"}) {
            xcb_delete_property(m_connection, m_root, atom(name));
        }
        xcb_disconnect(m_connection);
    }

    struct Window {
        std::string wmClass;
        std::int16_t x, y;
        std::uint16_t width, height;
        std::vector<const char*> states;
        std::uint32_t pid = 1;
        std::uint32_t desktop = 0;
    };

    // Creates the window without mapping it, describes it through its properties and appends it to
    // the root's list. The order of the calls is thus the stacking order, lowest first, and the
    // order the test expects back.
    xcb_window_t add(const Window& wanted)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, wanted.x, wanted.y, wanted.width,
                          wanted.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        // WM_CLASS holds two strings, each ended by a null: the instance, then the class. "mpv"
        // gives "instance\0mpv\0"; the class is the part expected as the application's name.
        const std::string wmClass = "instance" + std::string(1, '\0') + wanted.wmClass + std::string(1, '\0');
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        std::vector<xcb_atom_t> states;
        for (const char* state : wanted.states) states.push_back(atom(state));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(states.size()), states.data());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &wanted.pid);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32,
                            1, &wanted.desktop);
        m_windows.push_back(window);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CLIENT_LIST_STACKING"),
                            XCB_ATOM_WINDOW, 32, static_cast<std::uint32_t>(m_windows.size()), m_windows.data());
        // The current workspace is 0, which is also the default of Window::desktop, so a window
        // counts as elsewhere when it is given another number.
        const std::uint32_t current = 0;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CURRENT_DESKTOP"),
                            XCB_ATOM_CARDINAL, 32, 1, &current);
        xcb_aux_sync();
        return window;
    }

    void activate(xcb_window_t window)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW,
                            32, 1, &window);
        xcb_aux_sync();
    }

private:
    // A round trip, so the reader's own connection sees every change made so far.
    void xcb_aux_sync()
    {
        // The reply can come only after the server has handled the requests sent before it on this
        // connection. It is allocated by xcb, so it is freed here.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_atom_t atom(const char* name) { return X11Properties::atom(m_connection, name); }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    std::vector<xcb_window_t> m_windows;
};

}  // namespace

TEST(DesktopWindowsOnX11, listsTheFullScreenWindowsOnTheCurrentWorkspaceWithTheirApplications)
{
    StagedDesktop desktop;
    const auto own = static_cast<std::uint32_t>(::getpid());
    desktop.add({"Xterm", 0, 0, 300, 200, {}});
    const xcb_window_t player = desktop.add({"mpv", 0, 0, 640, 480, {"_NET_WM_STATE_FULLSCREEN"}});
    desktop.add({"Minimised", 0, 0, 640, 480, {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN"}});
    desktop.add({"Elsewhere", 0, 0, 640, 480, {"_NET_WM_STATE_FULLSCREEN"}, 1, 3});
    // 0xFFFFFFFF is the EWMH value for a window on all workspaces, so this one counts on the
    // current one. Full screen is its second state, so the whole list has to be searched.
    desktop.add({"Sticky", 10, 20, 100, 50, {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN"}, 1, 0xFFFFFFFF});
    const xcb_window_t ours = desktop.add({"Whatever", 0, 0, 640, 480, {"_NET_WM_STATE_FULLSCREEN"}, own});

    X11DesktopWindows windows("Brimlet");
    // Xterm is left out as it is not full screen, Minimised because it is hidden, and Elsewhere
    // because it is on workspace 3. Our own window is known by its process id and carries the name
    // given to the reader, not its class "Whatever".
    const std::vector<FullscreenRule::Window> expected = {
        {"mpv", {0, 0, 640, 480}, 0},
        {"Sticky", {10, 20, 100, 50}, 0},
        {"Brimlet", {0, 0, 640, 480}, 0},
    };
    EXPECT_EQ(windows.fullscreenWindows(), expected);

    EXPECT_EQ(windows.frontmostApplication(), std::nullopt) << "no active window yet";
    desktop.activate(player);
    EXPECT_EQ(windows.frontmostApplication(), "mpv");
    desktop.activate(ours);
    EXPECT_EQ(windows.frontmostApplication(), "Brimlet") << "our own windows carry our own name";
}
