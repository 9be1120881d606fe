import QtQuick
import QtQuick.Window
import Brelt

// The frame of every player sheet: a dark card with rounded top corners, at most 320 tall (and
// nine sixteenths of the window), the title on top and the rows below, scrolled when taller.
// It is its own focus scope; the selected or current row takes the focus when it opens.
FocusScope {
    id: frame
    property string title
    property int overlayId
    property MpvPlayerController controller
    property PlayerScreenState screen
    default property alias content: rows.data

    readonly property real maxHeight: Math.min(320, Window.height * 9 / 16)

    width: Math.min(640, Window.width)
    height: Math.min(maxHeight, heading.height + rows.implicitHeight + 28)
    focus: true

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -16
        radius: 16
        color: "#121626"
        border.width: 1
        border.color: Theme.hairline
    }

    AppText {
        id: heading
        x: 20
        y: 16
        width: parent.width - 40
        text: frame.title
        size: 17
        font.weight: Font.Bold
        elide: Text.ElideRight
        height: implicitHeight + 8
    }

    Flickable {
        id: scroller
        anchors.top: heading.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        clip: true
        contentWidth: width
        contentHeight: rows.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: rows
            width: scroller.width
            spacing: 2
            // The selected or current row takes the focus as it is made, before the column has
            // placed it: it is brought into view again once the rows stand where they are drawn.
            onPositioningComplete: frame.revealFocusedRow()
        }
    }

    // Before any row holds the focus (menu rows never take it by themselves) the first arrow goes
    // to the first row that can take it.
    function firstRow(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible)
                continue
            if (child.autofocus !== undefined && child.skipFocus === false)
                return child
            const inner = firstRow(child)
            if (inner)
                return inner
        }
        return null
    }
    Keys.onPressed: event => {
        if ((event.key !== Qt.Key_Down && event.key !== Qt.Key_Up) || frame.Window.activeFocusItem !== frame)
            return
        const row = firstRow(rows)
        if (row) {
            row.forceActiveFocus()
            event.accepted = true
        }
    }

    // The row that takes the focus is scrolled into view.
    function revealFocusedRow() {
        for (let item = frame.Window.activeFocusItem; item; item = item.parent) {
            if (item === rows) {
                FocusKit.ensureVisibleCentered(frame.Window.activeFocusItem)
                return
            }
        }
    }
    Connections {
        target: frame.Window.window
        function onActiveFocusItemChanged() { frame.revealFocusedRow() }
    }
}
