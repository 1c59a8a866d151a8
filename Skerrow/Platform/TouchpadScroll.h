#pragma once

#include <QtGlobal>

#include <optional>

namespace skerrow {

/// A touchpad run by the libinput driver on X11. Its two-finger scrolling reaches the toolkit as wheel angles
/// only, 120 to a step of 15 units of finger travel, without the pixel deltas that tell a touchpad from a wheel,
/// and without a word on the scrolling direction, which the driver turns itself.
struct TouchpadScroll {
    /// The driver's natural scrolling is on: the deltas follow the fingers.
    bool natural = false;

    /// The touchpad with this XInput device id; nothing for any other device, or off X11.
    static std::optional<TouchpadScroll> ofDevice(qint64 deviceId);
};

}  // namespace skerrow
