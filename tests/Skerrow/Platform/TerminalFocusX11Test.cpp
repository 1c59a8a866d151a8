#include "Skerrow/Platform/TerminalFocus.h"
#include "Skerrow/Platform/X11Properties.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/QtTestSupport.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <unistd.h>

using namespace skerrow;

namespace {

/// A window manager's part: it lists one managed window, owned by this process, and takes the requests sent
/// to the root window.
class FakeWindowManager {
public:
    FakeWindowManager() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                            1, &pid);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32,
                            1, &m_window);
        // A round trip: the server may serve another client first, and a request sent to the root before it has
        // taken our redirection reaches nobody.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~FakeWindowManager()
    {
        xcb_delete_property(m_connection, m_root, atom("_NET_CLIENT_LIST"));
        xcb_disconnect(m_connection);
    }

    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }
    xcb_window_t window() const { return m_window; }

    /// The window of the next activation request, once one came.
    std::optional<xcb_window_t> activated()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            std::optional<xcb_window_t> window;
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                if (message->type == atom("_NET_ACTIVE_WINDOW")) window = message->window;
            }
            std::free(event);
            if (window) return window;
        }
        return std::nullopt;
    }

private:
    xcb_atom_t atom(const char* name) { return X11Properties::atom(m_connection, name); }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
};

}  // namespace

TEST(TerminalFocusOnX11, activatesTheWindowOfTheProgramThatRunsTheTerminal)
{
    FakeWindowManager manager;
    ASSERT_TRUE(manager.connected());
    // A shell on a terminal this process owns, as a terminal emulator runs one.
    test::ChildProcess::Options options;
    options.withTerminal = true;
    // It lives until the test ends, however long the machine takes to get there.
    test::ChildProcess shell({"/bin/sleep", "infinity"}, "", options);
    ASSERT_FALSE(shell.terminal().empty());
    // Asked again until the window manager hears it: on a fresh Xvfb the first request at times reaches nobody.
    std::optional<xcb_window_t> activated;
    ASSERT_TRUE(test::waitUntil([&] {
        return TerminalFocus::raiseTerminalWindow(shell.terminal()) &&
               test::waitUntil([&] { return (activated = manager.activated()).has_value(); }, 500);
    }));
    EXPECT_EQ(*activated, manager.window());

    EXPECT_FALSE(TerminalFocus::raiseTerminalWindow("/dev/pts/9999")) << "nothing runs there";
    EXPECT_FALSE(TerminalFocus::raiseTerminalWindow("/dev/pts/1; x")) << "not a terminal";
}
