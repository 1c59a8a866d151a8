// The island model's side of the gestures: what the swipes show, the presses that hold the open island, and the
// touch mode.
#include "Skerrow/Island/IslandModel.h"

#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/TouchMode.h"
#include "SkerrowKit/Support/Preferences.h"

namespace skerrow {

void IslandModel::setTabRubber(double rubber)
{
    if (rubber != m_tabRubber) emit tabRubberChanged(m_tabRubber = rubber);
}

// MARK: presses and touch

void IslandModel::pressBegan(std::function<bool()> isButtonDown)
{
    m_intent->isButtonDown = std::move(isButtonDown);
    if (!m_intent->expanded()) return;
    m_intent->beginDrag();
    // A hover leaves the keyboard with the user's window; a click in the open island asks for it.
    requestKeyboard(true);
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
