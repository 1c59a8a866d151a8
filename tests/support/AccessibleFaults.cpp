/*
 * Walks a window's accessibility tree and compares what it reports with what Qt Quick has to
 * paint. One recursive walk hands each reported element to a callback together with a flag for
 * being drawn; one list keeps the drawn controls without a name, the other the elements that are
 * not drawn. As the walk stops at an undrawn element, its descendants appear in neither list.
 */
#include "tests/support/AccessibleFaults.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace skerrow::test {
namespace {

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::Link: return true;
    default: return false;
    }
}

/// Whether the item is drawn: shown with some opacity all the way up, of some size, and not clipped away.
bool drawn(QQuickItem* item, const QQuickWindow& window)
{
    if (item->width() <= 0 || item->height() <= 0) return false;
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0.01) return false;
        // Each clipping ancestor cuts the rectangle further, in scene coordinates. The item's own
        // clip is passed over: it could only cut to the rectangle it already has.
        if (at->clip() && at != item)
            rect = rect.intersected(at->mapRectToScene(QRectF(0, 0, at->width(), at->height())));
    }
    // An item wholly outside the window leaves an invalid intersection. The half-pixel floor is
    // measured on what the clipping parents leave: a strip 0.3 high counts as not drawn.
    return rect.intersected(QRectF(0, 0, window.width(), window.height())).isValid() && rect.width() > 0.5 &&
           rect.height() > 0.5;
}

QString describe(QAccessibleInterface* element)
{
    QObject* object = element->object();
    const QString name = object && !object->objectName().isEmpty()
                             ? object->objectName()
                             : QString::fromLatin1(object ? object->metaObject()->className() : "?");
    return name + QStringLiteral(" (") + QString::number(element->role(), 16) + QStringLiteral(") \"") +
           element->text(QAccessible::Name) + QLatin1Char('"');
}

/// Each element the bridge reports as shown, and whether it is drawn; what is not drawn is not looked into.
void walkShown(QQuickWindow& window, const std::function<void(QAccessibleInterface*, bool)>& visit)
{
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* element) {
        if (!element || !element->isValid() || element->state().invisible) return;
        auto* item = qobject_cast<QQuickItem*>(element->object());
        // An element with no Quick item behind it, such as the window at the root, has no geometry
        // to test here and counts as drawn, so that the walk goes on into its children.
        const bool shown = !item || drawn(item, window);
        visit(element, shown);
        if (!shown) return;
        for (int i = 0; i < element->childCount(); ++i) walk(element->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&window));
}

}  // namespace

QStringList unnamedControls(QQuickWindow& window)
{
    QStringList faults;
    walkShown(window, [&](QAccessibleInterface* element, bool drawn) {
        if (drawn && isControl(element->role()) && element->text(QAccessible::Name).trimmed().isEmpty())
            faults << describe(element) + QStringLiteral(" has no name");
    });
    return faults;
}

QStringList unseenOnScreen(QQuickWindow& window)
{
    QStringList faults;
    walkShown(window, [&](QAccessibleInterface* element, bool drawn) {
        if (!drawn) faults << describe(element) + QStringLiteral(" is reported on screen but not drawn");
    });
    return faults;
}

}  // namespace skerrow::test
