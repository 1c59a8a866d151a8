#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace skerrow {

class OnDeviceAssistant;

/// Values an item hands down to everything inside it, read as attached properties: `IslandEnvironment.reveal`
/// (whether cards show revealed, default true) and `IslandEnvironment.touchMode` (touch-size buttons, default
/// false). An item sets a value for itself and its descendants; the island's root item also marks itself as the
/// `space` in which cards and help bubbles measure their place, and hands down the on-device model
/// (`IslandEnvironment.assistant`, none by default) over which text fields offer their text actions.
class IslandEnvironment : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("IslandEnvironment is only used as an attached property")
    QML_ATTACHED(skerrow::IslandEnvironment)
    Q_PROPERTY(bool reveal READ reveal WRITE setReveal RESET resetReveal NOTIFY revealChanged)
    Q_PROPERTY(bool touchMode READ touchMode WRITE setTouchMode RESET resetTouchMode NOTIFY touchModeChanged)
    Q_PROPERTY(bool space READ isSpace WRITE setSpace NOTIFY spaceItemChanged)
    Q_PROPERTY(QQuickItem* spaceItem READ spaceItem NOTIFY spaceItemChanged)
    Q_PROPERTY(skerrow::OnDeviceAssistant* assistant READ assistant WRITE setAssistant NOTIFY assistantChanged)
    Q_MOC_INCLUDE("Skerrow/Design/OnDeviceAssistant.h")
public:
    explicit IslandEnvironment(QObject* attachee);

    static IslandEnvironment* qmlAttachedProperties(QObject* object);

    bool reveal() const;
    void setReveal(bool reveal);
    void resetReveal();
    bool touchMode() const;
    void setTouchMode(bool touchMode);
    void resetTouchMode();
    bool isSpace() const { return m_space; }
    void setSpace(bool space);
    /// The nearest item marked as the space, this one included; null outside the island.
    QQuickItem* spaceItem() const;
    OnDeviceAssistant* assistant() const;
    void setAssistant(OnDeviceAssistant* assistant);

signals:
    void revealChanged();
    void touchModeChanged();
    void spaceItemChanged();
    void assistantChanged();

private:
    /// Follows the nearest ancestor that has these values attached.
    void findInherited();
    void follow(IslandEnvironment* ancestor);
    void adoptDescendants(QQuickItem* item);
    IslandEnvironment* inherited() const { return m_inherited; }

    QPointer<QQuickItem> m_item;
    QPointer<IslandEnvironment> m_inherited;
    QMetaObject::Connection m_inheritedReveal;
    QMetaObject::Connection m_inheritedTouchMode;
    QMetaObject::Connection m_inheritedSpace;
    QMetaObject::Connection m_inheritedAssistant;
    QPointer<OnDeviceAssistant> m_assistant;
    std::optional<bool> m_reveal;
    std::optional<bool> m_touchMode;
    bool m_space = false;
};

}  // namespace skerrow
