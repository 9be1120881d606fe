import QtQuick
import QtQuick.Controls
import Brelt

// A tooltip in the application's look (the toolkit's own is a white box), below its control and
// kept inside the window.
ToolTip {
    id: tip

    delay: 400
    margins: 8
    y: parent ? parent.height + 6 : 0
    padding: 0
    contentItem: AppText {
        objectName: "toolTipText"
        leftPadding: 10
        rightPadding: 10
        topPadding: 6
        bottomPadding: 6
        text: tip.text
        size: Theme.caption.size
    }
    background: Rectangle {
        radius: 8
        color: Theme.cardSurface
        border.width: 1
        border.color: Theme.hairline
    }
}
