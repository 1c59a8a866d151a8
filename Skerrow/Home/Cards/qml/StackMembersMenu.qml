import QtQuick
import QtQuick.Controls.Basic
import Skerrow.Design
import Skerrow.Home.Cards

// The choice and order of the stack's members: a switch per widget, members first, and each member's moves.
// Every action writes the members through the stack's rules.
IslandMenu {
    id: members

    property StackCardModel model

    objectName: "stackMembersMenu"

    // The linter of this Qt cannot follow the root's own properties into a delegate.
    // qmllint disable type unqualified
    IslandMenuItem {
        text: members.model ? members.model.widgetsTitle : ""
        enabled: false
    }
    Instantiator {
        model: members.model ? members.model.widgetRows : []
        delegate: IslandMenuItem {
            required property var modelData
            objectName: "stackToggle_" + modelData.widget
            text: modelData.title
            checkable: true
            checked: modelData.member
            enabled: modelData.canToggle
            // The rule decides; the item's own new state is not used.
            onTriggered: members.model.toggle(modelData.widget)
        }
        onObjectAdded: (index, object) => members.insertItem(index + 1, object)
        onObjectRemoved: (index, object) => members.removeItem(object)
    }
    MenuSeparator {
        contentItem: Rectangle {
            implicitHeight: 1
            color: Theme.palette.border
        }
    }
    IslandMenu {
        id: order
        objectName: "stackOrderMenu"
        space: members.space
        title: members.model ? members.model.orderTitle : ""
        Instantiator {
            model: members.model ? members.model.orderRows : []
            delegate: IslandMenu {
                id: member
                required property var modelData
                objectName: "stackOrder_" + modelData.widget
                space: members.space
                title: modelData.title
                IslandMenuItem {
                    objectName: "stackUp_" + member.modelData.widget
                    text: members.model ? members.model.upTitle : ""
                    enabled: !member.modelData.first
                    onTriggered: members.model.move(member.modelData.widget, -1)
                }
                IslandMenuItem {
                    objectName: "stackDown_" + member.modelData.widget
                    text: members.model ? members.model.downTitle : ""
                    enabled: !member.modelData.last
                    onTriggered: members.model.move(member.modelData.widget, 1)
                }
            }
            onObjectAdded: (index, object) => order.insertMenu(index, object)
            onObjectRemoved: (index, object) => order.removeMenu(object)
        }
    }
    // qmllint enable type unqualified
}
