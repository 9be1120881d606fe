import QtQuick

// The running part of an indeterminate progress bar: a band sliding across the track.
Item {
    id: bar
    property color color: "white"
    clip: true

    Rectangle {
        id: band
        width: bar.width * 0.35
        height: bar.height
        color: bar.color
        NumberAnimation on x {
            running: bar.visible
            from: -band.width
            to: bar.width
            duration: 1200
            loops: Animation.Infinite
        }
    }
}
