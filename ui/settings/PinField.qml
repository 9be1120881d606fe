import QtQuick
import QtQuick.Controls
import Brelt

// An obscured PIN entry: ASCII digits only, at most six, a "•" per digit. With a label it is a form
// field; without one, the dialog's large centred field. Up and Down move to the next control.
ArrowKeyTraversal {
    id: wrapper
    property alias text: field.text
    property string label
    property bool large: false
    property bool autofocus: false
    readonly property alias field: field
    signal submitted()

    implicitWidth: 320
    implicitHeight: field.implicitHeight

    TextField {
        id: field
        objectName: "pinInput"
        anchors.left: parent.left
        anchors.right: parent.right
        focus: wrapper.autofocus
        topPadding: wrapper.label.length > 0 ? 24 : 12
        bottomPadding: wrapper.label.length > 0 ? 10 : 12
        leftPadding: 14
        rightPadding: 14
        color: "white"
        horizontalAlignment: wrapper.large ? TextInput.AlignHCenter : TextInput.AlignLeft
        font.family: Theme.fontFamily
        font.pixelSize: Math.round((wrapper.large ? 26 : 14) * Theme.textScale)
        font.letterSpacing: wrapper.large ? 8 : 0
        echoMode: TextInput.Password
        passwordCharacter: "•"
        maximumLength: 6
        validator: PinValidator {}
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        cursorDelegate: Rectangle { width: 2; color: Theme.accent; visible: field.cursorVisible }
        onAccepted: wrapper.submitted()
        Component.onCompleted: if (wrapper.autofocus) forceActiveFocus()

        background: Rectangle {
            radius: 10
            color: Theme.cardSurface
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.primary : Theme.hairline
        }

        AppText {
            objectName: "pinLabel"
            visible: wrapper.label.length > 0
            readonly property bool floated: field.activeFocus || field.text.length > 0
            // Anchored, so a mirrored layout puts it at the right with the typed digits.
            anchors.left: parent.left
            anchors.leftMargin: field.leftPadding
            y: floated ? 6 : (field.height - height) / 2
            text: wrapper.label
            size: floated ? 11 : 14
            color: Theme.mutedText
            Behavior on y { NumberAnimation { duration: 150 } }
        }
    }
}
