#pragma once

#include <QList>
#include <QString>

class QQuickItem;

namespace skerrow::test {

/// The item of that object name in `root`'s item tree, `root` included, also among the items a Repeater made,
/// which have no object parent; nothing when there is none.
QQuickItem* findDrawn(QQuickItem* root, const QString& name);

/// Every item of that object name under `root` in its item tree, in tree order, `root` left out.
QList<QQuickItem*> allDrawn(QQuickItem* root, const QString& name);

}  // namespace skerrow::test
