import QtQuick
import Skerrow.Settings

// A model server of the user's own, the assistant's unless the texts say otherwise: where it listens, the consent a
// server off this computer needs, the model chosen from the server's list, and a test that says what answered.
SettingsGroup {
    id: group

    property LocalModelSectionModel section: null
    // The stem of the controls' object names.
    property string name: "modelServer"
    property string addressLabel: qsTr("Endereço do servidor (http://127.0.0.1:11434, outra porta deste computador ou unix:/caminho/do/socket)")
    property string remoteTitle: qsTr("Enviar os textos para fora deste computador")
    property string remoteHelp: qsTr("O endereço acima é de outra máquina. Com isto ligado, os textos das ações, as perguntas, o que você copiou para elas e o que os agentes fizeram saem deste computador e vão pela rede até ela.")
    property string modelHelp: qsTr("Um dos modelos que o servidor tem. Automático usa o primeiro da lista.")

    header: qsTr("Modelo local")
    headerHelp: qsTr("As ações de texto, as perguntas e os resumos dos agentes vêm de um servidor de modelos que você roda: o Ollama ou um compatível com OpenAI, como o llama-server.")

    SettingsField {
        id: address
        objectName: "field-" + group.name
        width: parent.width
        label: group.addressLabel
        placeholder: group.section ? group.section.defaultAddress : ""
        text: group.section ? group.section.address : ""
        onAccepted: { if (group.section) group.section.setAddress(address.text) }
        SettingsButton {
            objectName: "test-" + group.name
            text: qsTr("Testar")
            enabled: group.section !== null && !group.section.testing
            onClicked: group.section.test(address.text)
        }
    }
    SettingsNote {
        objectName: "report-" + group.name
        width: parent.width
        visible: text.length > 0
        text: group.section ? (group.section.testing ? qsTr("Testando…") : group.section.report) : ""
    }
    SettingsRow {
        width: parent.width
        visible: group.section !== null && group.section.remoteShown
        title: group.remoteTitle
        help: group.remoteHelp
        SettingsSwitch {
            objectName: "switch-" + group.name + "Remote"
            text: group.remoteTitle
            checked: group.section !== null && group.section.remote
            onToggled: {
                const on = checked
                checked = Qt.binding(() => group.section !== null && group.section.remote)
                group.section.setRemote(on)
            }
        }
    }
    SettingsRow {
        width: parent.width
        title: qsTr("Modelo")
        help: group.modelHelp
        SettingsPicker {
            objectName: "picker-" + group.name
            model: group.section ? group.section.modelTitles : []
            currentIndex: group.section ? group.section.modelIndex : -1
            onActivated: index => group.section.chooseModel(index)
        }
    }
}
