#pragma once

#include <QList>
#include <QStringList>

class QQuickItem;

namespace skerrow::test {

/// What a reader could not make out under `frame` as its window draws it now, one line each, naming the item and
/// both colours: a text that stands out from what it is drawn on by less than 4.5:1 (3:1 for large text), a symbol
/// by less than 3:1 (WCAG 2's ratios), and a field or a drop-down whose fill and rim cannot be told from what is
/// around it, which reads as plain text. What is drawn on is read off the window's picture around the item; items
/// hidden, transparent or disabled, and those a clipping parent or the window's edge cuts, are skipped, and so is
/// what lies under the items `faded`, which are dimmed on purpose (a scale fading out at its ends).
QStringList contrastFaults(QQuickItem* frame, const QList<QQuickItem*>& faded = {});

}  // namespace skerrow::test
