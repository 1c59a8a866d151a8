/*
 * Gives each card its own accessibility element through a factory that Qt asks for an object's
 * interface. The element stores nothing: it reads the card and walks its item tree at each query,
 * so answers follow what is shown at that moment. A separate card offers its controls as children,
 * while a combined one has no children and joins their readings into its name. An action asked for
 * by a screen reader goes back through the card's run, which emits the index for QML to act on.
 */
#include "Skerrow/Home/Cards/AccessibleCard.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>

namespace skerrow {
namespace {

/// Qt Quick gives an element only to the items that declare themselves accessible, and nothing to the others.
QAccessibleInterface* elementOf(QObject* item) { return QAccessible::queryAccessibleInterface(item); }

/// The items under `item` that are elements of their own, in order; what is not shown is left out.
void elementsUnder(const QQuickItem* item, QList<QQuickItem*>& found)
{
    // The walk stops at the first element on each branch, whose own interface answers for what
    // lies below it. Plain containers are passed through, so their elements appear as direct
    // children of the card.
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        if (elementOf(child)) found.append(child);
        else elementsUnder(child, found);
    }
}

/// What the shown parts under `item` read, in order: each element's name, and the text of a plain text item,
/// which this Qt does not make an element of its own.
void readingsUnder(const QQuickItem* item, QStringList& found)
{
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) continue;
        QString reading;
        // An element without a name adds nothing, and the items inside it are not read either.
        if (QAccessibleInterface* element = elementOf(child)) reading = element->text(QAccessible::Name);
        else if (child->inherits("QQuickText")) reading = child->property("text").toString();
        else readingsUnder(child, found);
        // After a recursive call the reading is still empty, so a container adds no entry of its
        // own.
        if (!reading.trimmed().isEmpty()) found << reading.trimmed();
    }
}

class CardElement : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit CardElement(AccessibleCard* card) : QAccessibleObject(card) {}

    QWindow* window() const override { return card() ? card()->window() : nullptr; }

    QAccessibleInterface* parent() const override
    {
        if (!card()) return nullptr;
        const QQuickWindow* window = card()->window();
        const QQuickItem* content = window ? window->contentItem() : nullptr;
        // Items without an element are skipped, so the parent is the nearest ancestor a screen
        // reader knows. The content item stands for the window itself.
        for (QQuickItem* item = card()->parentItem(); item; item = item->parentItem()) {
            if (item == content) return elementOf(card()->window());
            if (QAccessibleInterface* found = elementOf(item)) return found;
        }
        return nullptr;
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QQuickItem*> items = children();
        return index >= 0 && index < items.size() ? elementOf(items[index]) : nullptr;
    }

    // Must agree with child(): both number the same freshly built list, and an object outside it
    // gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(children().indexOf(qobject_cast<QQuickItem*>(child->object()))) : -1;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!card()) return {};
        if (kind == QAccessible::Description) return card()->hint();
        if (kind != QAccessible::Name) return {};
        if (!card()->combined()) return card()->name();
        // One element for the whole card: it reads what its parts read.
        QStringList parts;
        // The card's name comes first: name "Music" with parts "Play" and " Next " reads "Music,
        // Play, Next".
        if (!card()->name().isEmpty()) parts << card()->name();
        readingsUnder(card(), parts);
        return parts.join(QStringLiteral(", "));
    }

    QRect rect() const override
    {
        if (!card() || !card()->window()) return {};
        // Accessibility rectangles are in screen coordinates, so the card's bounds go from item to
        // scene, then from window to screen.
        const QRectF scene = card()->mapRectToScene(card()->boundingRect());
        return QRect(card()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QAccessible::Role role() const override
    {
        return card() && card()->combined() ? QAccessible::Button : QAccessible::Grouping;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!card() || !card()->isVisible()) state.invisible = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the action methods only through this cast. The explicit static_cast matters
        // because the second base class lies at another address than the first.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // As a button, pressing the card runs its first action, as a click on it does.
    QStringList actionNames() const override
    {
        if (!card()) return {};
        QStringList names = card()->actions();
        // With actions "Pause" and "Next", a combined card lists press, "Pause", "Next", and press
        // runs "Pause".
        if (card()->combined() && !names.isEmpty()) names.prepend(pressAction());
        return names;
    }
    QString localizedActionName(const QString& name) const override
    {
        return name == pressAction() ? QAccessibleActionInterface::localizedActionName(name) : name;
    }
    QString localizedActionDescription(const QString& name) const override { return localizedActionName(name); }
    void doAction(const QString& name) override
    {
        if (!card()) return;
        // With no actions, value(0) gives an empty string, which run does not find, so nothing is
        // emitted.
        card()->run(name == pressAction() ? card()->actions().value(0) : name);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the factory makes this element only for an AccessibleCard. The object
    // is null once the card is deleted, hence the checks in the callers.
    AccessibleCard* card() const { return static_cast<AccessibleCard*>(object()); }

    QList<QQuickItem*> children() const
    {
        QList<QQuickItem*> items;
        if (card() && !card()->combined()) elementsUnder(card(), items);
        return items;
    }
};

QAccessibleInterface* cardElement(const QString&, QObject* object)
{
    auto* card = qobject_cast<AccessibleCard*>(object);
    // Null for other objects lets Qt go on to its other factories.
    return card ? new CardElement(card) : nullptr;
}

}  // namespace

AccessibleCard::AccessibleCard(QQuickItem* parent) : QQuickItem(parent)
{
    // The static runs once per process, with the first card made, so later cards do not install
    // the factory again.
    static const bool installed = (QAccessible::installFactory(&cardElement), true);
    Q_UNUSED(installed);
}

void AccessibleCard::setName(const QString& name)
{
    if (name == m_name) return;
    m_name = name;
    changed();
}

void AccessibleCard::setHint(const QString& hint)
{
    if (hint == m_hint) return;
    m_hint = hint;
    changed();
}

void AccessibleCard::setActions(const QStringList& actions)
{
    if (actions == m_actions) return;
    m_actions = actions;
    changed();
}

void AccessibleCard::setCombined(bool combined)
{
    if (combined == m_combined) return;
    m_combined = combined;
    changed();
    // Switching turns the child list from the card's controls to none, or back, so a screen reader
    // has to read the structure again.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

bool AccessibleCard::run(const QString& action)
{
    // Where two actions share a name, the first one's index is emitted.
    const qsizetype index = m_actions.indexOf(action);
    if (index < 0) return false;
    emit triggered(int(index));
    return true;
}

void AccessibleCard::changed()
{
    // Setters store the value before coming here, so listeners already read the new one.
    emit accessibleChanged();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace skerrow
