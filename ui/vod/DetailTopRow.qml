import QtQuick
import Brelt

// The top of a detail page: back, the title, the move-to-folder button's place and the heart.
Item {
    id: top
    property string title
    property bool favourite: false
    property bool backAutofocus: false
    readonly property bool backFocused: back.activeFocus
    // Where the move-to-folder button goes.
    default property alias folderButton: folderSlot.data

    signal favouriteToggle()

    implicitHeight: Math.max(44, titleText.implicitHeight)

    BackButton {
        id: back
        objectName: "detailBack"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        autofocus: top.backAutofocus
    }
    AppText {
        id: titleText
        objectName: "detailTitle"
        anchors.left: back.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: top.title
        size: 18
        font.weight: Font.DemiBold
        maximumLineCount: 2
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Item {
            id: folderSlot
            objectName: "moveToFolderSlot"
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
        DetailFavouriteButton {
            objectName: "detailFavourite"
            anchors.verticalCenter: parent.verticalCenter
            favourite: top.favourite
            onTap: top.favouriteToggle()
        }
    }
}
