/*
 * Skips painting while the item is hidden and notes in `m_stale` that a paint was missed, so that
 * becoming visible asks for one.
 */
#include "Skerrow/Design/ShownPaintedItem.h"

namespace skerrow {

QSGNode* ShownPaintedItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData* data)
{
    if (!isVisible()) {
        m_stale = true;
        // The old node goes back unchanged, keeping the last picture in the scene.
        return node;
    }
    m_stale = false;
    return QQuickPaintedItem::updatePaintNode(node, data);
}

void ShownPaintedItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && m_stale) update();
}

}  // namespace skerrow
