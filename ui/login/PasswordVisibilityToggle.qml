import QtQuick
import Brelt

// The check box under the password field that shows or hides the typed password.
FocusTile {
    id: toggle
    property bool shown: false

    radius: 8
    focusScale: 1.0
    implicitWidth: row.implicitWidth + 16 + 2 * borderWidth
    implicitHeight: row.implicitHeight + 12 + 2 * borderWidth

    Row {
        id: row
        x: 8
        y: 6
        spacing: 10

        Rectangle {
            objectName: "passwordCheckBox"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 4
            color: toggle.shown ? Theme.primary : "transparent"
            border.width: toggle.shown ? 0 : 1
            border.color: Theme.hairline
            AppIcon {
                anchors.centerIn: parent
                visible: toggle.shown
                name: "check"
                size: 14
                color: "white"
            }
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: toggle.shown ? qsTr("login.hide_password") : qsTr("login.show_password")
            size: 13
            color: Theme.mutedText
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: toggle.shown ? "eye_off" : "eye"
            size: 18
            color: Theme.mutedText
        }
    }
}
