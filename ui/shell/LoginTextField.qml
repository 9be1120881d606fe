import QtQuick
import QtQuick.Controls
import Brelt

// The labelled text field of the sign-in form; Up and Down move to the previous and next control.
// Without a label the text sits in the middle and the hint shows whenever the field is empty.
ArrowKeyTraversal {
    id: wrapper
    property alias text: field.text
    property string label
    property string hint
    property bool hiddenText: false
    property int inputMethodHints: Qt.ImhNone
    property int enterKeyType: Qt.EnterKeyDefault
    property bool autofocus: false
    readonly property alias field: field
    signal submitted()

    implicitWidth: 320
    implicitHeight: field.implicitHeight

    TextField {
        id: field
        objectName: "loginField"
        anchors.left: parent.left
        anchors.right: parent.right
        focus: wrapper.autofocus
        readonly property bool labelled: wrapper.label.length > 0
        topPadding: labelled ? 24 : 17
        bottomPadding: labelled ? 10 : 17
        leftPadding: 14
        rightPadding: 14
        // Set, so that a mirrored layout mirrors it: the typed text stands on its label's side
        // (an address typed in Latin letters would stand at the left under a right-hand label).
        horizontalAlignment: TextInput.AlignLeft
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(14 * Theme.textScale)
        placeholderText: !labelled || activeFocus || text.length > 0 ? wrapper.hint : ""
        placeholderTextColor: Theme.dimText
        echoMode: wrapper.hiddenText ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        inputMethodHints: wrapper.inputMethodHints
        EnterKey.type: wrapper.enterKeyType
        cursorDelegate: Rectangle { width: 2; color: Theme.accent; visible: field.cursorVisible }
        onAccepted: wrapper.submitted()
        Component.onCompleted: if (wrapper.autofocus) forceActiveFocus()

        background: Rectangle {
            radius: 10
            color: Theme.cardSurface
            border.width: field.activeFocus ? 2 : 1
            border.color: field.activeFocus ? Theme.primary : Theme.hairline
        }

        // The floating label: inside the field while it is empty and unfocused, small above the text otherwise.
        AppText {
            objectName: "fieldLabel"
            visible: field.labelled
            readonly property bool floated: field.activeFocus || field.text.length > 0
            // Anchored, so it stands at the start side in either direction.
            anchors.left: parent.left
            anchors.leftMargin: field.leftPadding
            anchors.right: parent.right
            anchors.rightMargin: field.rightPadding
            y: floated ? 6 : (field.height - height) / 2
            text: wrapper.label
            size: floated ? 11 : 14
            color: Theme.mutedText
            Behavior on y { NumberAnimation { duration: 150 } }
        }
    }
}
