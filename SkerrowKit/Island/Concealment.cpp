/*
 * Decides whether a panel hides and whether it takes the pointer, converting screen frames before
 * FullscreenRule compares them with windows.
 */
#include "SkerrowKit/Island/Concealment.h"

namespace skerrow::Concealment {

Rect windowSpaceRect(const Rect& screen, double primaryHeight)
{
    // With a primary height of 900, a screen spanning y 900 to 1980 gets y -1080.
    return {screen.minX(), primaryHeight - screen.maxY(), screen.width, screen.height};
}

bool fullscreenHides(const Scene& scene, const Rect& screen)
{
    // Without a primary screen the frames can't be converted, so nothing hides.
    if (!scene.settings.hideInFullscreen || !scene.primaryScreen) return false;
    return FullscreenRule::shouldHide(scene.settings, scene.frontmostBundleID, scene.ownBundleID, scene.windows,
                                      windowSpaceRect(screen, scene.primaryScreen->height));
}

bool hidesPanel(bool manualHideActive, const Scene& scene, const std::optional<Rect>& screen)
{
    if (manualHideActive) return true;
    return screen && fullscreenHides(scene, *screen);
}

bool acceptsMouse(const Rect& islandRect, Point pointer) { return islandRect.insetBy(-2, -2).contains(pointer); }

}  // namespace skerrow::Concealment
