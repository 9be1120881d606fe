import QtQuick
import Brelt

// One line of text. Still, it ends in an ellipsis; animated, it scrolls to its end at 28 px/s and
// back, pausing 700 ms at each end, for as long as it overflows and is shown. The user cannot
// scroll it. Every line of the window moves on one shared clock (MarqueeTextState).
Item {
    id: marquee
    property string text
    property real size: 15
    property int weight: Font.DemiBold
    property color color: "white"
    property bool animate: false
    readonly property bool running: loop.running
    // How far the text is scrolled from its start.
    readonly property real offset: loop.offset
    readonly property real overflow: moving.item ? ViewRules.marqueeOverflow(moving.implicitWidth, width) : 0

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

    // Laid out only while animated: a still line needs no full-width layout of its text.
    Loader {
        id: moving
        active: marquee.animate
        height: parent.height
        // Scrolled along the start side: mirrored layouts scroll towards the left end.
        x: LayoutMirroring.enabled ? marquee.width - implicitWidth + marquee.offset : -marquee.offset
        sourceComponent: AppText {
            text: marquee.text
            size: marquee.size
            font.weight: marquee.weight
            color: marquee.color
            wrapMode: Text.NoWrap
            verticalAlignment: Text.AlignVCenter
        }
    }

    MarqueeTextState {
        id: loop
        anchors.fill: parent
        animate: marquee.animate
        overflow: marquee.overflow
    }
}
