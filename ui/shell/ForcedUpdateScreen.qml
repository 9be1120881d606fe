import QtQuick
import Brelt

// Where an installation older than the required version stays: no buttons, no way back.
AppPage {
    id: page

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 560)
        spacing: 16

        // The system-update mark: a device with an arrow pointing down into it.
        Canvas {
            id: icon
            objectName: "forcedUpdateIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            property color tint: Theme.primary
            onTintChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = tint
                ctx.fillStyle = tint
                ctx.lineWidth = 5
                ctx.lineJoin = "round"
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.roundedRect(18, 4, 36, 64, 6, 6)
                ctx.stroke()
                ctx.beginPath()
                ctx.moveTo(36, 20)
                ctx.lineTo(36, 46)
                ctx.stroke()
                ctx.beginPath()
                ctx.moveTo(26, 38)
                ctx.lineTo(36, 50)
                ctx.lineTo(46, 38)
                ctx.stroke()
            }
        }

        AppText {
            objectName: "forcedUpdateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            size: 26
            font.bold: true
            text: qsTr("forced_update.title")
        }

        AppText {
            objectName: "forcedUpdateMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            size: 15
            color: Theme.mutedText
            text: qsTr("forced_update.message")
        }
    }
}
