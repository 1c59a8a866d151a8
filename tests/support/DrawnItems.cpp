/*
 * Searches the tree of `childItems` depth first, parents before their children; `findDrawn` stops
 * at the first match, while `allDrawn` goes on to the end.
 */
#include "tests/support/DrawnItems.h"

#include <QQuickItem>

namespace skerrow::test {
namespace {

void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) found.append(child);
        // Goes below a match too, so items of that name nested in each other are all found.
        collect(child, name, found);
    }
}

}  // namespace

QQuickItem* findDrawn(QQuickItem* root, const QString& name)
{
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findDrawn(child, name)) return found;
    }
    return nullptr;
}

QList<QQuickItem*> allDrawn(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    if (root) collect(root, name, found);
    return found;
}

}  // namespace skerrow::test
