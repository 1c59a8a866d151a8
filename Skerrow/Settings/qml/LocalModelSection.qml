import QtQuick
import Skerrow.Settings

// The assistant's own model server: where it listens, the consent a server off this computer needs, the model
// chosen from the server's list, and a test that says what answered.
SettingsGroup {
    id: group

    property LocalModelSectionModel section: null

    header: qsTr("Modelo local")
    headerHelp: qsTr("As ações de texto, as perguntas e os resumos dos agentes vêm de um servidor de modelos que você roda: o Ollama ou um compatível com OpenAI, como o llama-server.")

    SettingsField {
        id: address
        objectName: "field-modelServer"
        width: parent.width
        label: qsTr("Endereço do servidor (http://127.0.0.1:11434, outra porta deste computador ou unix:/caminho/do/socket)")
        placeholder: group.section ? group.section.defaultAddress : ""
        text: group.section ? group.section.address : ""
        onAccepted: { if (group.section) group.section.setAddress(address.text) }
        SettingsButton {
            objectName: "testModelServer"
            text: qsTr("Testar")
            enabled: group.section !== null && !group.section.testing
            onClicked: group.section.test(address.text)
        }
    }
    SettingsNote {
        objectName: "modelServerReport"
        width: parent.width
        visible: text.length > 0
        text: group.section ? (group.section.testing ? qsTr("Testando…") : group.section.report) : ""
    }
    SettingsRow {
        width: parent.width
        visible: group.section !== null && group.section.remoteShown
        title: qsTr("Enviar os textos para fora deste computador")
        help: qsTr("O endereço acima é de outra máquina. Com isto ligado, os textos das ações, as perguntas, o que você copiou para elas e o que os agentes fizeram saem deste computador e vão pela rede até ela.")
        SettingsSwitch {
            objectName: "switch-modelServerRemote"
            text: qsTr("Enviar os textos para fora deste computador")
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
        help: qsTr("Um dos modelos que o servidor tem. Automático usa o primeiro da lista.")
        SettingsPicker {
            objectName: "modelPicker"
            model: group.section ? group.section.modelTitles : []
            currentIndex: group.section ? group.section.modelIndex : -1
            onActivated: index => group.section.chooseModel(index)
        }
    }
}
