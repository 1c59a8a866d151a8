#pragma once

#include <QQuickPaintedItem>
#include <QSizeF>

namespace skerrow {

/// Has `item` drawn at `size`, whole points, and stretched to its own size; empty for its own. Whether that
/// changed.
inline bool setPaintSize(QQuickPaintedItem& item, const QSizeF& size)
{
    if (size.toSize() == item.textureSize()) return false;
    item.setTextureSize(size.toSize());
    return true;
}

}  // namespace skerrow
