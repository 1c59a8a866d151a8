#pragma once

#include <QtGlobal>

namespace skerrow {

/// Whether the pointing device with this XInput id is a touchpad run by the libinput driver. Its two-finger
/// scrolling reaches the toolkit as wheel angles only, 120 to a step of 15 units of finger travel, without the
/// pixel deltas that tell a touchpad from a wheel. False off X11 and for every other device.
bool touchpadScrollsInWheelAngles(qint64 deviceId);

}  // namespace skerrow
