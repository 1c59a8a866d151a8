import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Home.Cards

// The choice and order of the stack's members: a switch per widget, members first, and each member's moves.
// Every action writes the members through the stack's rules.
Menu {
    id: menu

    property StackCardModel model

    objectName: "stackMembersMenu"

    // The linter of this Qt cannot follow the root's own properties into a delegate.
    // qmllint disable type
    MenuItem {
        text: menu.model ? menu.model.widgetsTitle : ""
        enabled: false
    }
    Instantiator {
        model: menu.model ? menu.model.widgetRows : []
        delegate: MenuItem {
            required property var modelData
            objectName: "stackToggle_" + modelData.widget
            text: modelData.title
            checkable: true
            checked: modelData.member
            enabled: modelData.canToggle
            // The rule decides; the item's own new state is not used.
            onTriggered: menu.model.toggle(modelData.widget)
        }
        onObjectAdded: (index, object) => menu.insertItem(index + 1, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
    MenuSeparator {}
    Menu {
        id: order
        objectName: "stackOrderMenu"
        title: menu.model ? menu.model.orderTitle : ""
        Instantiator {
            model: menu.model ? menu.model.orderRows : []
            delegate: Menu {
                id: member
                required property var modelData
                objectName: "stackOrder_" + modelData.widget
                title: modelData.title
                MenuItem {
                    objectName: "stackUp_" + member.modelData.widget
                    text: menu.model ? menu.model.upTitle : ""
                    enabled: !member.modelData.first
                    onTriggered: menu.model.move(member.modelData.widget, -1)
                }
                MenuItem {
                    objectName: "stackDown_" + member.modelData.widget
                    text: menu.model ? menu.model.downTitle : ""
                    enabled: !member.modelData.last
                    onTriggered: menu.model.move(member.modelData.widget, 1)
                }
            }
            onObjectAdded: (index, object) => order.insertMenu(index, object)
            onObjectRemoved: (index, object) => order.removeMenu(object)
        }
    }
    // qmllint enable type
}
