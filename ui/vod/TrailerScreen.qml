import QtQuick
import Brelt

// A trailer from the public video site, played here in a player of its own, with play or pause, a
// seek bar and the time. A tap on the backdrop, the close button or Back closes it.
AppPage {
    id: page
    objectName: "trailerScreen"

    TrailerScreenState {
        id: trailer
        objectName: "trailerState"
        Component.onCompleted: initState(page.routeArgument)
    }
    Component.onDestruction: trailer.dispose()
    Component.onCompleted: keys.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }
    MouseArea {
        objectName: "trailerBackdrop"
        anchors.fill: parent
        onClicked: trailer.close()
    }

    // The picture's keys: Space and Enter play or pause, Left and Right seek. The close button
    // works its own keys while it holds the focus.
    Item {
        id: keys
        objectName: "trailerKeys"
        anchors.fill: parent
        focus: true
        Keys.onPressed: event => event.accepted = trailer.handleKey(event.key)
    }

    Item {
        id: stage
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        anchors.topMargin: 52

        // The picture is laid out as soon as the player exists (its drawing makes the render
        // context the open waits for) and shows once the stream has opened.
        Rectangle {
            objectName: "trailerVideo"
            anchors.centerIn: parent
            width: Math.min(stage.width, stage.height * 16 / 9)
            height: width * 9 / 16
            color: "black"
            visible: trailer.video !== null && !trailer.failed
            // A tap on the picture is not one on the backdrop.
            MouseArea {
                anchors.fill: parent
            }
            Loader {
                anchors.fill: parent
                active: trailer.video !== null
                sourceComponent: VideoItem { output: trailer.video }
            }
            TrailerControls {
                objectName: "trailerControls"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: trailer.showsVideo
                trailer: trailer
            }
        }
        Spinner {
            objectName: "trailerLoading"
            anchors.centerIn: parent
            visible: trailer.loading
            size: 40
            stroke: 3
        }
        AppText {
            objectName: "trailerError"
            anchors.centerIn: parent
            visible: trailer.failed
            text: qsTr("player.error")
            size: 13
            color: Theme.mutedText
        }
    }

    Row {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        spacing: 12
        AppText {
            objectName: "trailerTitle"
            width: parent.width - close.width - 12
            anchors.verticalCenter: parent.verticalCenter
            text: trailer.title
            size: 16
            font.weight: Font.DemiBold
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        TrailerCloseButton {
            id: close
            objectName: "trailerClose"
            onTap: trailer.close()
        }
    }
}
