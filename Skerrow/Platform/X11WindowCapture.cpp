/*
 * Lists the windows of an X session from front to back and takes pictures of single ones, over a
 * private connection. A window passes presence before it is listed, and its stacking layer is
 * derived from its type and state. A caller that follows a window gets two things: its destruction
 * is noticed through events, and with the Composite extension the server keeps a picture that
 * capture can read even where other windows cover it. Without a usable connection m_root stays
 * zero, and the public calls then answer with nothing or gone.
 */
#include "Skerrow/Platform/X11WindowCapture.h"

#include "Skerrow/Platform/X11Properties.h"

#include <QGuiApplication>

#include <xcb/composite.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace skerrow {
namespace {

// Bounds the property read: at most 4096 ids of four bytes each, 16 KiB.
constexpr std::uint32_t maxWindows = 4096;
/// The layer of windows kept above the others, as of a floating panel.
constexpr int aboveLayer = 3;
/// The layer of the desktop's own furniture: docks, menus, notifications.
constexpr int furnitureLayer = 20;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Replies from xcb are allocated with malloc and belong to the caller. A null reply may be wrapped
// too, as the deleter does not run for it.
template <typename T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

/// Under a Wayland session the X server is XWayland, which sees none of the native windows.
bool onWayland()
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (session && std::string_view(session) == "wayland");
}

}  // namespace

X11WindowCapture::X11WindowCapture()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || onWayland()) return;
    // A connection of our own: the reads are round trips Qt's event loop need not see, and captures run on
    // another thread (libxcb is thread-safe).
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, and that too has to be disconnected, which
    // the destructor does.
    if (xcb_connection_has_error(m_connection) != 0) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_connection, &xcb_composite_id);
    if (extension && extension->present) {
        const auto version = owned(
            xcb_composite_query_version_reply(m_connection, xcb_composite_query_version(m_connection, 0, 2), nullptr));
        // Naming a window's pixmap came with Composite 0.2, so 0.4 and 1.0 will do and 0.1 will
        // not.
        m_composite = version && (version->major_version > 0 || version->minor_version >= 2);
    }
}

X11WindowCapture::~X11WindowCapture()
{
    if (m_connection) xcb_disconnect(m_connection);
}

// Asks only for atoms that exist. One that nobody has made yet comes back as none, which the
// property reads turn into an empty result.
xcb_atom_t X11WindowCapture::atom(const char* name) { return X11Properties::atom(m_connection, name, true); }

std::vector<std::uint32_t> X11WindowCapture::frontToBack()
{
    // The manager's list runs bottom to top, as do the root's children without a manager.
    auto windows = X11Properties::cardinals(m_connection, m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW,
                                            maxWindows);
    // Also reached when a manager runs but does not publish the list. The root's children may then
    // be the manager's frames instead of the programs' own windows.
    if (windows.empty()) {
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    std::reverse(windows.begin(), windows.end());
    return windows;
}

std::vector<WatchWindow> X11WindowCapture::windowList()
{
    std::vector<WatchWindow> windows;
    if (m_root == 0) return windows;
    for (const std::uint32_t window : frontToBack()) {
        if (auto found = entry(window)) windows.push_back(std::move(*found));
    }
    return windows;
}

// Several round trips make up one entry, and the window can vanish between any two of them, so
// each reply is checked and a missing one drops the window.
std::optional<WatchWindow> X11WindowCapture::entry(std::uint32_t window)
{
    if (presence(window) != WindowPresence::onScreen) return std::nullopt;
    const auto attributes = owned(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    if (!attributes) return std::nullopt;
    const auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // The geometry's position is relative to the parent, which is often a manager's frame.
    // Translating the window's own corner gives its place on the root.
    const auto origin = owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    // The property is set by the program itself and may be missing; the pid is then 0.
    const auto pid = X11Properties::cardinals(m_connection, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 1);
    return WatchWindow{
        .id = window,
        .ownerName = ownerName(window),
        .ownerPID = pid.empty() ? 0 : std::int32_t(pid.front()),
        .frame = {double(origin->dst_x), double(origin->dst_y), double(geometry->width), double(geometry->height)},
        .layer = attributes->override_redirect ? furnitureLayer : layer(window)};
}

std::string X11WindowCapture::ownerName(std::uint32_t window)
{
    const auto reply = owned(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8) return {};
    // WM_CLASS holds the instance and then the class, each ended by a zero byte; the class names the program.
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::string value(data, std::size_t(xcb_get_property_value_length(reply.get())));
    // The bytes "editor", zero, "Editor", zero give "Editor". Without any zero the whole value is
    // used, and with an empty class the instance.
    const std::size_t split = value.find('\0');
    if (split == std::string::npos) return value;
    std::string klass = value.substr(split + 1);
    if (const std::size_t end = klass.find('\0'); end != std::string::npos) klass.resize(end);
    return klass.empty() ? value.substr(0, split) : klass;
}

// Called for windows the manager handles; those that bypass it are given the furniture layer in
// entry. A dialog marked as above gets 3, a plain one 0 and a dock 20.
int X11WindowCapture::layer(std::uint32_t window)
{
    const auto types = X11Properties::cardinals(m_connection, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 16);
    const xcb_atom_t ordinary[] = {atom("_NET_WM_WINDOW_TYPE_NORMAL"), atom("_NET_WM_WINDOW_TYPE_DIALOG"),
                                   atom("_NET_WM_WINDOW_TYPE_UTILITY")};
    // Types are listed by preference, so only the first one counts. A window that names none is
    // treated as ordinary.
    if (!types.empty() && std::find(std::begin(ordinary), std::end(ordinary), types.front()) == std::end(ordinary)) {
        return furnitureLayer;
    }
    return hasState(window, atom("_NET_WM_STATE_ABOVE")) ? aboveLayer : 0;
}

bool X11WindowCapture::hasState(std::uint32_t window, xcb_atom_t state)
{
    if (state == XCB_ATOM_NONE) return false;
    const auto states = X11Properties::cardinals(m_connection, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Should come before captures that must show the window whole: without the redirection the server
// has no separate picture to name.
void X11WindowCapture::follow(std::uint32_t window)
{
    if (m_root == 0) return;
    // Brings the window's DestroyNotify, which readEvents waits for.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    // Automatic: the server still draws the window on screen itself, and keeps its picture for us.
    if (m_composite) xcb_composite_redirect_window(m_connection, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    // Neither request has a reply to wait for, so without this they could sit in the output
    // buffer.
    xcb_flush(m_connection);
}

void X11WindowCapture::unfollow(std::uint32_t window)
{
    if (m_root == 0) return;
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &none);
    if (m_composite) xcb_composite_unredirect_window(m_connection, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_flush(m_connection);
}

void X11WindowCapture::readEvents()
{
    // Takes what has arrived without blocking. Errors of the unchecked requests, such as following
    // a window that has just gone, arrive here as well and are dropped.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
            // Remembered because the server may give the id of a destroyed window to a new one,
            // which a plain query would take for the old.
            m_ended.insert(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        }
        std::free(event);
    }
}

WindowPresence X11WindowCapture::presence(std::uint32_t window)
{
    if (m_root == 0) return WindowPresence::gone;
    // Pending events are read first, so that a destruction already reported counts before the
    // server is asked about the id.
    readEvents();
    if (m_ended.count(window) != 0) return WindowPresence::gone;
    const auto attributes = owned(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    if (!attributes) return WindowPresence::gone;
    // Viewable means that the window and all its ancestors are mapped. A minimised window may stay
    // mapped, so the manager's hidden state is asked as well.
    const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    return WindowPresences::from(true, viewable && !hasState(window, atom("_NET_WM_STATE_HIDDEN")));
}

std::optional<QImage> X11WindowCapture::capture(std::uint32_t window, Rect region, Size pixels)
{
    // A region below one pixel would be cut to a width or height of zero in the request.
    if (m_root == 0 || region.width < 1 || region.height < 1) return std::nullopt;
    // The window's own picture when the server keeps one (it includes the border), else the window itself: one
    // that is not followed has no picture of its own.
    xcb_drawable_t source = window;
    int border = 0;
    xcb_pixmap_t picture = 0;
    if (m_composite) {
        const auto geometry = owned(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        if (!geometry) return std::nullopt;
        picture = xcb_generate_id(m_connection);
        // The answer is needed at once: naming fails for a window that is not redirected or not
        // viewable, and the id then stands for no pixmap and must not be read or freed.
        xcb_generic_error_t* named = xcb_request_check(
            m_connection, xcb_composite_name_window_pixmap_checked(m_connection, window, picture));
        if (named) {
            std::free(named);
            picture = 0;
        } else {
            source = picture;
            // The picture starts at the outer edge of the border, the region at the inner one:
            // with a border of 2, column 10 of the window is column 12 of the picture.
            border = geometry->border_width;
        }
    }
    xcb_generic_error_t* error = nullptr;
    const auto reply = owned(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, source, std::int16_t(region.x + border),
                      std::int16_t(region.y + border), std::uint16_t(region.width), std::uint16_t(region.height), ~0u),
        &error));
    std::free(error);
    // Every call names a pixmap anew, and the server keeps it alive for as long as the name
    // exists.
    if (picture != 0) xcb_free_pixmap(m_connection, picture);
    if (!reply) return std::nullopt;
    const int width = int(region.width);
    const int height = int(region.height);
    // Four bytes per pixel: a region of 100 by 50 needs at least 20000. A null image means the
    // pixels came in another layout, while nothing at all means the server gave no picture.
    const int length = xcb_get_image_data_length(reply.get());
    // Only the 32-bit pixels of depth 24 and 32 are read; any other layout is an unreadable capture.
    if ((reply->depth != 24 && reply->depth != 32) || length < width * height * 4) return QImage();
    // A copy: the view's bytes belong to the reply, which goes with this call.
    const QImage image = QImage(xcb_get_image_data(reply.get()), width, height, width * 4, QImage::Format_RGB32).copy();
    // Scaled only when the sizes differ; the proportions follow the requested size, not the
    // region.
    const QSize size(int(pixels.width), int(pixels.height));
    return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace skerrow
