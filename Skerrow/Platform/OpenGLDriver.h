#pragma once

#include <string>

namespace skerrow {

/// What the OpenGL driver in use is known by without loading it, as the renderer's remembered probe is kept
/// under: each graphics device's kernel driver and ids, the user-space drivers' files, and the display.
namespace OpenGLDriver {

struct Places {
    /// The kernel's graphics devices, /sys/class/drm.
    std::string devices;
    /// Where the OpenGL vendor libraries are installed: Qt's own library folder.
    std::string libraries;
    /// DISPLAY and WAYLAND_DISPLAY: an X server of its own (Xvfb, a remote one) may give another renderer.
    std::string display;
};

/// This machine's places.
Places here();

/// A few stats and small reads, nothing opened of the driver: a new device, driver version or display changes it.
std::string fingerprint(const Places& places);

}  // namespace OpenGLDriver
}  // namespace skerrow
