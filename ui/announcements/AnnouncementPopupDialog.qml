import QtQuick
import QtQuick.Controls
import Brelt

// One announcement as a modal dialog: its picture, title and body, a close button with the focus,
// and a round close button in the corner. Closing only dismisses it.
Rectangle {
    id: dialog
    property int overlayId
    property string title
    property string body
    property string imageUrl

    width: Math.min(480, (Window.width > 0 ? Window.width : 528) - 48)
    height: Math.min(620, (Window.height > 0 ? Window.height : 668) - 48, column.implicitHeight)
    radius: 16
    color: Theme.cardSurface
    clip: true

    function close() {
        Overlays.close(dialog.overlayId)
    }

    // The picture at the top follows the dialog's rounded corners.
    RoundedClip {
        anchors.fill: parent
        radius: dialog.radius

        Flickable {
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: parent.width

                Item {
                    objectName: "popupImage"
                    visible: dialog.imageUrl.length > 0 && picture.status !== Image.Error
                    width: parent.width
                    height: picture.status === Image.Ready ? picture.paintedHeightForWidth : width * 9 / 16
                    Image {
                        id: picture
                        readonly property real paintedHeightForWidth:
                            sourceSize.width > 0 ? parent.width * sourceSize.height / sourceSize.width : 0
                        anchors.fill: parent
                        source: dialog.imageUrl
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                    AnnouncementImagePlaceholder {
                        visible: picture.status === Image.Loading || picture.status === Image.Null
                    }
                }
                Item {
                    visible: dialog.title.length > 0 || dialog.body.length > 0
                    width: parent.width
                    height: texts.implicitHeight + 18 + 8
                    Column {
                        id: texts
                        x: 20
                        y: 18
                        width: parent.width - 40
                        spacing: dialog.title.length > 0 && dialog.body.length > 0 ? 10 : 0
                        AppText {
                            objectName: "popupTitle"
                            visible: dialog.title.length > 0
                            width: parent.width
                            text: dialog.title
                            size: 18
                            font.weight: Font.DemiBold
                            wrapMode: Text.WordWrap
                        }
                        AppText {
                            objectName: "popupBody"
                            visible: dialog.body.length > 0
                            width: parent.width
                            text: dialog.body
                            size: 14
                            wrapMode: Text.WordWrap
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: closeButton.height + 8 + 18
                    FocusTile {
                        id: closeButton
                        objectName: "popupClose"
                        x: 20
                        y: 8
                        width: parent.width - 40
                        height: 48
                        autofocus: true
                        focusScale: 1.04
                        radius: 10
                        borderWidth: 2
                        unfocusedOpacity: 1
                        glow: true
                        onTap: dialog.close()
                        PrimaryGradientFill {
                            anchors.fill: parent
                            radius: 10
                            AppText {
                                anchors.centerIn: parent
                                text: qsTr("common.close")
                                size: 14
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }
    }

    FocusTile {
        objectName: "popupCornerClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        width: 36 + 2 * borderWidth
        height: 36 + 2 * borderWidth
        focusScale: 1.04
        radius: 20
        borderWidth: 2
        unfocusedOpacity: 1
        glow: true
        onTap: dialog.close()
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.54)
            AppIcon {
                anchors.centerIn: parent
                name: "close"
                size: 20
            }
        }
    }
}
