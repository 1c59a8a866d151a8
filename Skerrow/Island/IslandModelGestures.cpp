#include "Skerrow/Island/IslandModel.h"

#include "Skerrow/Features/Media/MediaService.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/TouchMode.h"
#include "SkerrowKit/Support/Preferences.h"

#include <algorithm>

namespace skerrow {

// MARK: trackpad gestures

void IslandModel::swipe(bool began, double dx, double dy)
{
    if (began) {
        m_swipe.begin();
        m_bodyClose.begin();
    }
    const auto gesture = m_swipe.move(dx, dy, m_intent->expanded());
    if (!gesture) return;
    switch (*gesture) {
    case IslandGesture::open: m_intent->open(); return;
    case IslandGesture::close:
        m_intent->close();
        setPinned(false);
        return;
    case IslandGesture::next:
    case IslandGesture::previous:
        // This path keeps the page transition's direction as it was.
        if (const auto target = SwipeTracker::tab(m_tab, *gesture, m_tabLayout.visible())) {
            setTab(*target);
            haptic();
        }
        return;
    }
}

bool IslandModel::tabSwipe(SwipePhase phase, double dx, double dy, bool reduceMotion)
{
    const auto visible = m_tabLayout.visible();
    const TabSwipe::Output out = m_tabSwipe.update(phase, dx, dy, m_tab, visible);
    const double rubber = reduceMotion ? 0 : out.rubber;
    if (rubber != m_tabRubber) emit tabRubberChanged(m_tabRubber = rubber);
    if (out.gesture) {
        if (const auto target = SwipeTracker::tab(m_tab, *out.gesture, visible)) {
            const auto position = [&](IslandTab tab) { return std::find(visible.begin(), visible.end(), tab); };
            const auto current = position(m_tab);
            m_tabDirection = current != visible.end() && position(*target) < current ? -1 : 1;
            setTab(*target);
            haptic();
        }
    }
    return m_tabSwipe.ownsGesture();
}

void IslandModel::releaseGestures()
{
    m_swipe.begin();
    m_bodyClose.begin();
    m_trackSwipe.end();
    tabSwipe(SwipePhase::ended, 0, 0, true);
}

bool IslandModel::trackSwipe(double dx, double dy)
{
    if (const auto command = m_trackSwipe.move(dx, dy, m_uptime())) {
        m_services.media.send(*command);
        haptic();
    }
    return m_trackSwipe.ownsGesture();
}

void IslandModel::closeByScroll(double dy)
{
    if (!m_bodyClose.move(dy, m_uptime())) return;
    m_intent->close();
    setPinned(false);
}

// MARK: presses and touch

void IslandModel::pressBegan(std::function<bool()> isButtonDown)
{
    m_intent->isButtonDown = std::move(isButtonDown);
    if (m_intent->expanded()) m_intent->beginDrag();
}

void IslandModel::pressEnded()
{
    if (m_intent->dragging()) m_intent->endDrag(hovering());
}

void IslandModel::setTouchCapable(bool capable)
{
    if (capable == m_touchCapable) return;
    m_touchCapable = capable;
    applyTouchMode();
}

void IslandModel::applyTouchMode()
{
    const bool touch = TouchMode::isOn(m_touchCapable, TouchOverrides::resolve(m_preferences.string(TouchMode::key)));
    const bool openOnHover = IslandBehavior::flag(m_preferences.object(IslandBehavior::openOnHoverKey), true);
    m_intent->opensOnHover = TouchMode::opensOnHover(openOnHover, touch);
    m_intent->closesOnExit = TouchMode::closesOnMouseExit(touch);
    if (touch != m_touchMode) emit touchModeChanged(m_touchMode = touch);
}

}  // namespace skerrow
