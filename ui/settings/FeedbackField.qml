import QtQuick
import QtQuick.Controls
import Brelt

// A labelled field of the feedback form: filled, hairline-edged, edged in the primary colour while
// focused. The multi-line field grows up to its line limit and then scrolls.
Item {
    id: wrapper
    property string label
    property int maximumLines: 1
    property int inputMethodHints: Qt.ImhNone
    property bool autofocus: false
    readonly property bool multiLine: maximumLines > 1
    readonly property string text: multiLine ? area.text : line.text
    readonly property Item input: multiLine ? area : line

    implicitWidth: 320
    implicitHeight: caption.height + 6 + (multiLine ? areaBox.height : line.implicitHeight)

    AppText {
        id: caption
        width: parent.width
        text: wrapper.label
        size: 12
        color: Theme.mutedText
    }

    TextField {
        id: line
        objectName: "feedbackLine"
        visible: !wrapper.multiLine
        enabled: visible
        anchors.top: caption.bottom
        anchors.topMargin: 6
        width: parent.width
        padding: 12
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(14 * Theme.textScale)
        // Set, so that a mirrored layout mirrors it: the text stands on its label's side.
        horizontalAlignment: TextInput.AlignLeft
        inputMethodHints: wrapper.inputMethodHints
        cursorDelegate: Rectangle { width: 2; color: Theme.accent; visible: line.cursorVisible }
        Component.onCompleted: if (wrapper.autofocus && visible) forceActiveFocus()
        background: Rectangle {
            radius: 10
            color: Theme.cardSurface
            border.width: line.activeFocus ? 2 : 1
            border.color: line.activeFocus ? Theme.primary : Theme.hairline
        }
    }

    Rectangle {
        id: areaBox
        visible: wrapper.multiLine
        anchors.top: caption.bottom
        anchors.topMargin: 6
        width: parent.width
        height: Math.min(area.implicitHeight, area.font.pixelSize * 1.5 * wrapper.maximumLines + 24)
        radius: 10
        color: Theme.cardSurface
        border.width: area.activeFocus ? 2 : 1
        border.color: area.activeFocus ? Theme.primary : Theme.hairline

        ScrollView {
            anchors.fill: parent
            TextArea {
                id: area
                objectName: "feedbackArea"
                enabled: wrapper.multiLine
                padding: 12
                color: "white"
                wrapMode: TextEdit.Wrap
                horizontalAlignment: TextEdit.AlignLeft
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(14 * Theme.textScale)
                inputMethodHints: wrapper.inputMethodHints
                background: null
                // Tab moves on to the next control instead of typing a tab; so does Enter (a remote
                // has no other way on to Send), Shift+Enter breaks the line. Down on the last line
                // and Up on the first leave the field, as they leave a one-line field.
                Keys.onTabPressed: event => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
                Keys.onPressed: event => {
                    const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                    const onLastLine = cursorRectangle.y >= positionToRectangle(length).y
                    const onFirstLine = cursorRectangle.y <= positionToRectangle(0).y
                    if ((enter && !(event.modifiers & Qt.ShiftModifier)) || (event.key === Qt.Key_Down && onLastLine)) {
                        nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Up && onFirstLine) {
                        nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        event.accepted = true
                    }
                }
            }
        }
    }
}
