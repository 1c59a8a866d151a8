#include "Skerrow/Design/IslandEnvironment.h"

#include <QtQml/qqml.h>

namespace skerrow {

IslandEnvironment::IslandEnvironment(QObject* attachee) : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee))
{
    if (m_item) {
        connect(m_item, &QQuickItem::parentChanged, this, &IslandEnvironment::findInherited);
        connect(m_item, &QQuickItem::windowChanged, this, &IslandEnvironment::findInherited);
    }
    findInherited();
    if (m_item) adoptDescendants(m_item);
}

void IslandEnvironment::adoptDescendants(QQuickItem* item)
{
    // Descendants whose values were attached before this item's now follow this one.
    for (QQuickItem* child : item->childItems()) {
        if (auto* environment =
                qobject_cast<IslandEnvironment*>(qmlAttachedPropertiesObject<IslandEnvironment>(child, false))) {
            environment->follow(this);
        } else {
            adoptDescendants(child);
        }
    }
}

IslandEnvironment* IslandEnvironment::qmlAttachedProperties(QObject* object) { return new IslandEnvironment(object); }

bool IslandEnvironment::reveal() const
{
    if (m_reveal) return *m_reveal;
    return m_inherited ? m_inherited->reveal() : true;
}

void IslandEnvironment::setReveal(bool reveal)
{
    const bool before = this->reveal();
    m_reveal = reveal;
    if (before != reveal) emit revealChanged();
}

void IslandEnvironment::resetReveal()
{
    const bool before = reveal();
    m_reveal.reset();
    if (before != reveal()) emit revealChanged();
}

bool IslandEnvironment::touchMode() const
{
    if (m_touchMode) return *m_touchMode;
    return m_inherited ? m_inherited->touchMode() : false;
}

void IslandEnvironment::setTouchMode(bool touchMode)
{
    const bool before = this->touchMode();
    m_touchMode = touchMode;
    if (before != touchMode) emit touchModeChanged();
}

void IslandEnvironment::resetTouchMode()
{
    const bool before = touchMode();
    m_touchMode.reset();
    if (before != touchMode()) emit touchModeChanged();
}

void IslandEnvironment::setSpace(bool space)
{
    if (m_space == space) return;
    m_space = space;
    emit spaceItemChanged();
}

QQuickItem* IslandEnvironment::spaceItem() const
{
    if (m_space) return m_item;
    return m_inherited ? m_inherited->spaceItem() : nullptr;
}

void IslandEnvironment::findInherited()
{
    IslandEnvironment* found = nullptr;
    for (QQuickItem* ancestor = m_item ? m_item->parentItem() : nullptr; ancestor && !found;
         ancestor = ancestor->parentItem()) {
        found = qobject_cast<IslandEnvironment*>(qmlAttachedPropertiesObject<IslandEnvironment>(ancestor, false));
    }
    follow(found);
}

void IslandEnvironment::follow(IslandEnvironment* found)
{
    if (found == m_inherited) return;

    const bool reveal = this->reveal();
    const bool touchMode = this->touchMode();
    QQuickItem* space = spaceItem();
    disconnect(m_inheritedReveal);
    disconnect(m_inheritedTouchMode);
    disconnect(m_inheritedSpace);
    m_inherited = found;
    if (found) {
        m_inheritedReveal = connect(found, &IslandEnvironment::revealChanged, this, [this] {
            if (!m_reveal) emit revealChanged();
        });
        m_inheritedTouchMode = connect(found, &IslandEnvironment::touchModeChanged, this, [this] {
            if (!m_touchMode) emit touchModeChanged();
        });
        m_inheritedSpace = connect(found, &IslandEnvironment::spaceItemChanged, this, [this] {
            if (!m_space) emit spaceItemChanged();
        });
    }
    if (reveal != this->reveal()) emit revealChanged();
    if (touchMode != this->touchMode()) emit touchModeChanged();
    if (space != spaceItem()) emit spaceItemChanged();
}

}  // namespace skerrow
