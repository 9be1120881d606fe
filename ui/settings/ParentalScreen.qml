import QtQuick
import Brelt

// The parental page: the PIN form while no PIN is set (or while it is being changed), else the
// menu that leads to the locks, changes the PIN or removes it with every lock.
AppPage {
    id: page

    required property ParentalControlsController controller

    readonly property bool showMenu: controller.hasPin && !controller.changingPin

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused control is kept in sight.
    FocusInView {}

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(560, flick.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 16

            SettingsPageHeader {
                width: parent.width
                title: qsTr("settings.parental_title")
            }

            Column {
                objectName: "parentalMenu"
                visible: page.showMenu
                width: parent.width
                spacing: 10
                ParentalMenuTile {
                    objectName: "manageLocks"
                    width: parent.width
                    icon: "eye_off"
                    label: qsTr("settings.parental_manage_locks")
                    autofocus: page.showMenu
                    onTap: Navigator.push("/settings/parental/categories")
                }
                ParentalMenuTile {
                    objectName: "changePin"
                    width: parent.width
                    icon: "password"
                    label: qsTr("settings.parental_change_pin")
                    onTap: page.controller.changingPin = true
                }
                ParentalMenuTile {
                    objectName: "removePin"
                    width: parent.width
                    icon: "lock_open"
                    label: qsTr("settings.parental_remove_pin")
                    tint: Theme.danger
                    onTap: if (!page.controller.busy) page.controller.startRemovePin()
                }
            }

            Loader {
                id: formLoader
                width: parent.width
                active: !page.showMenu
                visible: active
                sourceComponent: SetPinForm {
                    controller: page.controller
                }
            }
        }
    }
}
