#pragma once

#include "SkerrowKit/Island/FullscreenRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace skerrow {

/// What the desktop shows, as the concealment reads it. An application is named by its windows' class
/// (WM_CLASS), this program's own windows by the identity it was given. This base sees no windows at all, so
/// full screen never hides anything where the desktop cannot be read.
class DesktopWindows {
public:
    explicit DesktopWindows(std::string ownApplication) : m_ownApplication(std::move(ownApplication)) {}
    virtual ~DesktopWindows() = default;
    DesktopWindows(const DesktopWindows&) = delete;
    DesktopWindows& operator=(const DesktopWindows&) = delete;

    /// The full-screen windows on the current workspace, in the root window's y-down space.
    virtual std::vector<FullscreenRule::Window> fullscreenWindows() { return {}; }
    /// The application of the active window; nothing when unknown.
    virtual std::optional<std::string> frontmostApplication() { return std::nullopt; }
    const std::string& ownApplication() const { return m_ownApplication; }

private:
    std::string m_ownApplication;
};

/// The X11 reading, through EWMH: `_NET_CLIENT_LIST_STACKING` with each window's `_NET_WM_STATE`, workspace
/// and `_NET_WM_PID`, and `_NET_ACTIVE_WINDOW`. Off X11, or without a window manager, it sees nothing.
class X11DesktopWindows : public DesktopWindows {
public:
    explicit X11DesktopWindows(std::string ownApplication);
    ~X11DesktopWindows() override;

    std::vector<FullscreenRule::Window> fullscreenWindows() override;
    std::optional<std::string> frontmostApplication() override;

private:
    std::uint32_t atom(const char* name);
    std::vector<std::uint32_t> cardinals(std::uint32_t window, std::uint32_t property, std::uint32_t type,
                                         std::uint32_t count);
    std::optional<std::string> application(std::uint32_t window);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
};

}  // namespace skerrow
