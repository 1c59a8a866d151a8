#pragma once

#include "Skerrow/Platform/WindowCapture.h"

#include <xcb/xcb.h>

#include <set>
#include <string>

namespace skerrow {

/// The X11 desktop's windows: the window manager's stacking list (or the root's children without one), each
/// window's owner from `_NET_WM_PID` and `WM_CLASS`, and captures of the window's own picture: the followed window
/// is redirected off screen (Composite), so nothing in front of it is ever read in its place; without Composite,
/// GetImage of the window.
class X11WindowCapture : public WindowCapture {
public:
    X11WindowCapture();
    ~X11WindowCapture() override;

    bool hasAccess() override { return m_root != 0; }
    std::vector<WatchWindow> windowList() override;
    void follow(std::uint32_t window) override;
    void unfollow(std::uint32_t window) override;
    WindowPresence presence(std::uint32_t window) override;
    std::optional<QImage> capture(std::uint32_t window, Rect region, Size pixels) override;

private:
    std::vector<std::uint32_t> frontToBack();
    std::optional<WatchWindow> entry(std::uint32_t window);
    std::string ownerName(std::uint32_t window);
    int layer(std::uint32_t window);
    bool hasState(std::uint32_t window, xcb_atom_t state);
    void readEvents();
    xcb_atom_t atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    /// The server keeps followed windows' pictures off screen, so a window in front never shows in a capture.
    bool m_composite = false;
    /// Followed windows the server told us were destroyed: their numbers may come back on another window.
    std::set<std::uint32_t> m_ended;
};

}  // namespace skerrow
