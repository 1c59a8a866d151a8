#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>

class QQuickItem;

namespace skerrow::test {

/// What a reader would see wrong in the drawn texts under `frame` (a card, a page, a window's content), one line
/// each, naming the text: a text wider or taller than its box or its field, a label cut short with an ellipsis,
/// a word broken in two, a text leaving the frame or cut by a clipping parent, or drawn over another text or a
/// button. Only what is drawn counts: items hidden, fully transparent or scrolled out of a list are skipped.
QStringList layoutFaults(QQuickItem* frame);

/// The frames of the items, in `frame`'s coordinates, that lie over one another, named by their object names.
QStringList overlaps(QQuickItem* frame, const QList<QQuickItem*>& items);

/// Where a text item's lines are drawn in its own coordinates: their extent, placed by its alignment.
QRectF textRect(QQuickItem* item);

}  // namespace skerrow::test
