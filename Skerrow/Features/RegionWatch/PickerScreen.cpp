/*
 * Carries one screen's drag and cancel from its view to the callbacks given at construction,
 * dropping a drag that does not pass the picker's size check.
 */
#include "Skerrow/Features/RegionWatch/PickerScreen.h"

#include "SkerrowKit/Features/RegionWatch/WatchPicker.h"

namespace skerrow {

PickerScreen::PickerScreen(QImage backdrop, std::function<void(Rect)> onPick, std::function<void()> onCancel,
                           QObject* parent)
    : QObject(parent), m_backdrop(std::move(backdrop)), m_onPick(std::move(onPick)), m_onCancel(std::move(onCancel))
{
}

void PickerScreen::pick(qreal x, qreal y, qreal width, qreal height)
{
    const Rect dragged(x, y, width, height);
    // A rejected drag calls nothing, so the picker stays open.
    if (WatchPicker::isValid(dragged)) m_onPick(dragged);
}

void PickerScreen::cancel() { m_onCancel(); }

}  // namespace skerrow
