/*
 * Answers which windows are fullscreen on the current workspace and which application is in front,
 * from the properties the window manager keeps on the X root window and on each client. The
 * constructor opens a separate connection and finds the root; the queries give up early when there
 * is no root. Both name a window's owner through application(), which knows this program by its
 * process id and others by their window class.
 */
#include "Skerrow/Platform/DesktopWindows.h"

#include "Skerrow/Platform/X11Properties.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace skerrow {
namespace {

// The value of _NET_WM_DESKTOP for a window shown on all workspaces.
constexpr std::uint32_t allWorkspaces = 0xFFFFFFFF;
// Upper bound on the window ids asked for in one read of the client list.
constexpr std::uint32_t maxWindows = 4096;

}  // namespace

X11DesktopWindows::X11DesktopWindows(std::string ownApplication) : DesktopWindows(std::move(ownApplication))
{
    // Under another Qt platform, such as Wayland, no connection is opened.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // A connection of our own: the reads are synchronous round trips that Qt's event loop need not see.
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, and that too must be disconnected, so the
    // pointer is kept for the destructor.
    if (xcb_connection_has_error(m_connection) != 0) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

X11DesktopWindows::~X11DesktopWindows()
{
    if (m_connection) xcb_disconnect(m_connection);
}

std::vector<FullscreenRule::Window> X11DesktopWindows::fullscreenWindows()
{
    std::vector<FullscreenRule::Window> windows;
    if (m_root == 0) return windows;
    const xcb_atom_t stateAtom = atom("_NET_WM_STATE");
    const xcb_atom_t fullscreen = atom("_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t hidden = atom("_NET_WM_STATE_HIDDEN");
    const xcb_atom_t desktopAtom = atom("_NET_WM_DESKTOP");
    const auto current = cardinals(m_root, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 1);
    // The window manager lists its windows from bottom to top, and the result keeps that order.
    for (const std::uint32_t window :
         cardinals(m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, maxWindows)) {
        // The state is a list of atoms, several of which can hold at once, so it is searched
        // rather than compared.
        const auto state = cardinals(window, stateAtom, XCB_ATOM_ATOM, 64);
        const auto has = [&state](xcb_atom_t value) {
            return std::find(state.begin(), state.end(), value) != state.end();
        };
        // A minimised window can keep its fullscreen state while it is hidden.
        if (!has(fullscreen) || has(hidden)) continue;
        // A window on another workspace is not on screen now.
        const auto desktop = cardinals(window, desktopAtom, XCB_ATOM_CARDINAL, 1);
        // With workspace 0 current, a window on 2 is skipped and one on 0 or on all workspaces is
        // kept. When either property is missing the window is kept as well.
        if (!desktop.empty() && !current.empty() && desktop.front() != allWorkspaces &&
            desktop.front() != current.front()) {
            continue;
        }
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(m_connection,
                                                                    xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry) continue;
        // The geometry's own position is relative to the parent, often a frame of the window
        // manager, so the window's corner (0, 0) is translated to root coordinates instead.
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        // The window may close between the two requests; it is then left out, but its geometry
        // reply must still be freed.
        if (origin) {
            windows.push_back({.ownerBundleID = application(window),
                               .bounds = {double(origin->dst_x), double(origin->dst_y), double(geometry->width),
                                          double(geometry->height)},
                               .layer = 0});
        }
        // The caller owns xcb replies and releases them with free(), which accepts the null of a
        // failed request.
        std::free(origin);
        std::free(geometry);
    }
    return windows;
}

std::optional<std::string> X11DesktopWindows::frontmostApplication()
{
    if (m_root == 0) return std::nullopt;
    const auto active = cardinals(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    // A window id of 0 means that no window is active.
    if (active.empty() || active.front() == 0) return std::nullopt;
    return application(active.front());
}

std::optional<std::string> X11DesktopWindows::application(std::uint32_t window)
{
    const auto pid = cardinals(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
    // Our own windows go by the name given to the constructor, whatever their class says.
    if (!pid.empty() && pid.front() == static_cast<std::uint32_t>(::getpid())) return ownApplication();
    // The length counts 32-bit units, so up to 1024 bytes are read.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    if (!reply) return std::nullopt;
    std::optional<std::string> name;
    // WM_CLASS holds the instance and then the class, each ended by a zero byte.
    if (reply->type == XCB_ATOM_STRING && reply->format == 8) {
        const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
        const std::string value(data, static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        // For "vlc\0Vlc\0" the split is at 3, the rest is "Vlc\0", and cutting at its zero byte
        // leaves "Vlc". A value without any zero byte gives no name.
        const std::size_t split = value.find('\0');
        if (split != std::string::npos) {
            std::string klass = value.substr(split + 1);
            if (const std::size_t end = klass.find('\0'); end != std::string::npos) klass.resize(end);
            if (!klass.empty()) name = std::move(klass);
        }
    }
    std::free(reply);
    return name;
}

std::uint32_t X11DesktopWindows::atom(const char* name) { return X11Properties::atom(m_connection, name, true); }

std::vector<std::uint32_t> X11DesktopWindows::cardinals(std::uint32_t window, std::uint32_t property,
                                                        std::uint32_t type, std::uint32_t count)
{
    return X11Properties::cardinals(m_connection, window, property, type, count);
}

}  // namespace skerrow
