import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Brelt

// The remote-friendly search box: a focusable pill that shows the hint or the query, expanded by a
// select key or a click into a text field. See RemoteSearchFieldBase for the rules.
RemoteSearchFieldBase {
    id: field
    property string hint
    property real radius: 22
    property color fill: Theme.cardSurface

    implicitHeight: 42
    height: 42
    browseItem: pill
    editItem: edit

    onClearRequested: edit.clear()
    onTextRequested: text => edit.text = text

    RectangularGlow {
        anchors.fill: pill
        visible: !field.expanded
        glowRadius: 7
        spread: 0.1
        cornerRadius: field.radius + glowRadius
        color: Theme.glow
        opacity: field.pillFocused ? 0.45 : 0
        Behavior on opacity {
            NumberAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
    }

    Rectangle {
        id: pill
        objectName: "searchPill"
        anchors.fill: parent
        visible: !field.expanded
        activeFocusOnTab: true
        radius: field.radius
        color: field.fill
        border.width: field.pillFocused ? 2 : 1
        border.color: field.pillFocused ? Theme.primary : Theme.hairline
        Behavior on border.color {
            ColorAnimation { duration: 150; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }
        Keys.onPressed: event => event.accepted = field.handlePillKey(event.key, event.isAutoRepeat)
        TapHandler { onTapped: field.activatePill() }

        AppIcon {
            id: pillIcon
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 18
            color: Theme.mutedText
        }
        AppText {
            objectName: "pillText"
            anchors.left: pillIcon.right
            anchors.leftMargin: 10
            anchors.right: closeMark.visible ? closeMark.left : parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: field.query.length > 0 ? field.query : field.hint
            color: field.query.length > 0 ? "white" : Theme.dimText
            size: 14
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppIcon {
            id: closeMark
            objectName: "pillCloseMark"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            visible: field.query.length > 0
            name: "close"
            size: 14
            color: Theme.mutedText
        }
    }

    TextField {
        id: edit
        objectName: "searchEdit"
        anchors.fill: parent
        visible: field.expanded
        activeFocusOnTab: false
        leftPadding: 42
        rightPadding: clearButton.visible ? 44 : 14
        placeholderText: field.hint
        placeholderTextColor: Theme.dimText
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(14 * Theme.textScale)
        inputMethodHints: Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch
        cursorDelegate: Rectangle { width: 2; color: Theme.accent; visible: edit.cursorVisible }
        background: Rectangle {
            radius: field.radius
            color: field.fill
            border.width: edit.activeFocus ? 2 : 1
            border.color: edit.activeFocus ? Theme.primary : Theme.hairline
        }
        onTextChanged: field.onTextChanged(text)
        onAccepted: field.collapseSearch(true)
        Keys.onPressed: event => event.accepted = field.handleExpandedKey(event.key, event.isAutoRepeat)

        AppIcon {
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 18
            color: Theme.mutedText
        }
        Item {
            id: clearButton
            objectName: "searchClear"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            visible: field.query.length > 0
            AppIcon { anchors.centerIn: parent; name: "close"; size: 16; color: Theme.mutedText }
            TapHandler { onTapped: field.clearText() }
        }
    }
}
