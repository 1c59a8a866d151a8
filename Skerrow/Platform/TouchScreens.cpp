/*
 * Tells whether touch input can land on a screen, by comparing the areas of the touch screens Qt
 * knows with the screen's place in the virtual desktop.
 */
#include "Skerrow/Platform/TouchScreens.h"

#include <QInputDevice>
#include <QScreen>

#include <algorithm>

namespace skerrow {

bool touchReaches(const QScreen* screen)
{
    if (!screen) return false;
    const QList<const QInputDevice*> devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [screen](const QInputDevice* device) {
        if (device->type() != QInputDevice::DeviceType::TouchScreen) return false;
        const QRect area = device->availableVirtualGeometry();
        return area.isEmpty() || area.intersects(screen->geometry());
    });
}

}  // namespace skerrow
