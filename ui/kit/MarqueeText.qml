import QtQuick
import Brelt

// One line of text. Still, it ends in an ellipsis; animated, it scrolls to its end at 28 px/s and
// back, pausing 700 ms at each end, for as long as it overflows. The user cannot scroll it.
Item {
    id: marquee
    property string text
    property real size: 15
    property int weight: Font.DemiBold
    property color color: "white"
    property bool animate: false
    readonly property bool running: loop.running
    readonly property real overflow: ViewRules.marqueeOverflow(moving.implicitWidth, width)

    implicitHeight: still.implicitHeight
    clip: animate

    AppText {
        id: still
        anchors.fill: parent
        visible: !marquee.animate
        text: marquee.text
        size: marquee.size
        font.weight: marquee.weight
        color: marquee.color
        elide: Text.ElideRight
        maximumLineCount: 1
        // Start-aligned in both directions, whatever script the text is in.
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }

    AppText {
        id: moving
        visible: marquee.animate
        height: parent.height
        // Scrolled along the start side: mirrored layouts scroll towards the left end.
        x: LayoutMirroring.enabled ? marquee.width - implicitWidth + offset : -offset
        property real offset: 0
        text: marquee.text
        size: marquee.size
        font.weight: marquee.weight
        color: marquee.color
        wrapMode: Text.NoWrap
        verticalAlignment: Text.AlignVCenter
    }

    SequentialAnimation {
        id: loop
        running: marquee.animate && marquee.visible && marquee.overflow > 0 && marquee.width > 0
        loops: Animation.Infinite
        onRunningChanged: if (!running) moving.offset = 0
        PauseAnimation { duration: ViewRules.marqueePauseMs() }
        NumberAnimation {
            target: moving
            property: "offset"
            from: 0
            to: marquee.overflow
            duration: ViewRules.marqueeTravelMs(marquee.overflow)
        }
        PauseAnimation { duration: ViewRules.marqueePauseMs() }
        NumberAnimation {
            target: moving
            property: "offset"
            from: marquee.overflow
            to: 0
            duration: ViewRules.marqueeTravelMs(marquee.overflow)
        }
    }
}
