/*
 * Lets values flow down the item tree without copying them. An attached object holds its own
 * value, if set, and a pointer to the nearest ancestor with such an object; a getter with no value
 * of its own asks that ancestor, and so on up to the default. Changes travel the same way as
 * signals, which `follow` relays unless an own value hides them. The link is looked up again when
 * the item's parent or window changes, and a newly attached object takes over the descendants that
 * had linked past it.
 */
#include "Skerrow/Design/IslandEnvironment.h"

#include "Skerrow/Design/OnDeviceAssistant.h"

#include <QtQml/qqml.h>

namespace skerrow {
namespace {

/// Sets or clears an item's own value and announces it when what the item reads changes.
void store(IslandEnvironment& environment, std::optional<bool>& own, std::optional<bool> value,
           bool (IslandEnvironment::*read)() const, void (IslandEnvironment::*announce)())
{
    // What the item reads is compared, not what it stores: where true is inherited, setting an own
    // true changes nothing for readers and stays silent, yet holds if the ancestor later turns
    // false.
    const bool before = (environment.*read)();
    own = value;
    if (before != (environment.*read)()) emit(environment.*announce)();
}

}  // namespace

IslandEnvironment::IslandEnvironment(QObject* attachee) : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee))
{
    if (m_item) {
        connect(m_item, &QQuickItem::parentChanged, this, &IslandEnvironment::findInherited);
        connect(m_item, &QQuickItem::windowChanged, this, &IslandEnvironment::findInherited);
    }
    // The link upwards comes before the descendants are adopted. They compare their values before
    // and after the switch, and would announce a false change if this object still answered with
    // defaults.
    findInherited();
    if (m_item) adoptDescendants(m_item);
}

void IslandEnvironment::adoptDescendants(QQuickItem* item)
{
    // Descendants whose values were attached before this item's now follow this one.
    for (QQuickItem* child : item->childItems()) {
        // `false` asks for an attached object without creating one. The search goes no deeper
        // below a child that has one, since objects further down follow that child.
        if (auto* environment = qobject_cast<IslandEnvironment*>(
                qmlAttachedPropertiesObject<IslandEnvironment>(child, false))) {
            environment->follow(this);
        } else {
            adoptDescendants(child);
        }
    }
}

// The new object's parent is the object it is attached to, which deletes it.
IslandEnvironment* IslandEnvironment::qmlAttachedProperties(QObject* object) { return new IslandEnvironment(object); }

bool IslandEnvironment::reveal() const
{
    if (m_reveal) return *m_reveal;
    return m_inherited ? m_inherited->reveal() : true;
}

void IslandEnvironment::setReveal(bool reveal)
{
    store(*this, m_reveal, reveal, &IslandEnvironment::reveal, &IslandEnvironment::revealChanged);
}

void IslandEnvironment::resetReveal()
{
    store(*this, m_reveal, std::nullopt, &IslandEnvironment::reveal, &IslandEnvironment::revealChanged);
}

bool IslandEnvironment::touchMode() const
{
    if (m_touchMode) return *m_touchMode;
    return m_inherited ? m_inherited->touchMode() : false;
}

void IslandEnvironment::setTouchMode(bool touchMode)
{
    store(*this, m_touchMode, touchMode, &IslandEnvironment::touchMode, &IslandEnvironment::touchModeChanged);
}

void IslandEnvironment::resetTouchMode()
{
    store(*this, m_touchMode, std::nullopt, &IslandEnvironment::touchMode, &IslandEnvironment::touchModeChanged);
}

void IslandEnvironment::setSpace(bool space)
{
    // `space` and `spaceItem` share one signal, so the mark itself is compared here.
    if (m_space == space) return;
    m_space = space;
    emit spaceItemChanged();
}

QQuickItem* IslandEnvironment::spaceItem() const
{
    if (m_space) return m_item;
    return m_inherited ? m_inherited->spaceItem() : nullptr;
}

OnDeviceAssistant* IslandEnvironment::assistant() const
{
    // A deleted assistant reads as null here, and the inherited one is used again.
    if (m_assistant) return m_assistant;
    return m_inherited ? m_inherited->assistant() : nullptr;
}

// Null removes the item's own assistant, so the inherited one shows through; it does not hide it.
void IslandEnvironment::setAssistant(OnDeviceAssistant* assistant)
{
    if (assistant == m_assistant) return;
    OnDeviceAssistant* before = this->assistant();
    m_assistant = assistant;
    if (before != this->assistant()) emit assistantChanged();
}

void IslandEnvironment::findInherited()
{
    IslandEnvironment* found = nullptr;
    // Starts at the parent, so the item never finds itself. An attachee that is no item has
    // nothing to climb and keeps the defaults.
    for (QQuickItem* ancestor = m_item ? m_item->parentItem() : nullptr; ancestor && !found;
         ancestor = ancestor->parentItem()) {
        found = qobject_cast<IslandEnvironment*>(qmlAttachedPropertiesObject<IslandEnvironment>(ancestor, false));
    }
    follow(found);
}

void IslandEnvironment::follow(IslandEnvironment* found)
{
    if (found == m_inherited) return;

    // Taken while the old ancestor still answers, to be compared at the end with what the new one
    // gives.
    const bool reveal = this->reveal();
    const bool touchMode = this->touchMode();
    QQuickItem* space = spaceItem();
    OnDeviceAssistant* assistant = this->assistant();
    // The former ancestor may live on, and its changes would still be relayed here if these
    // connections stayed.
    disconnect(m_inheritedAssistant);
    disconnect(m_inheritedReveal);
    disconnect(m_inheritedTouchMode);
    disconnect(m_inheritedSpace);
    m_inherited = found;
    if (found) {
        m_inheritedReveal = connect(found, &IslandEnvironment::revealChanged, this, [this] {
            // An own value hides the ancestor's, so its change alters nothing read here.
            if (!m_reveal) emit revealChanged();
        });
        m_inheritedTouchMode = connect(found, &IslandEnvironment::touchModeChanged, this, [this] {
            if (!m_touchMode) emit touchModeChanged();
        });
        m_inheritedSpace = connect(found, &IslandEnvironment::spaceItemChanged, this, [this] {
            if (!m_space) emit spaceItemChanged();
        });
        m_inheritedAssistant = connect(found, &IslandEnvironment::assistantChanged, this, [this] {
            if (!m_assistant) emit assistantChanged();
        });
    }
    // Announced last, once the new link and its connections stand, so a handler that reads any of
    // the values gets the new ones.
    if (reveal != this->reveal()) emit revealChanged();
    if (touchMode != this->touchMode()) emit touchModeChanged();
    if (space != spaceItem()) emit spaceItemChanged();
    if (assistant != this->assistant()) emit assistantChanged();
}

}  // namespace skerrow
