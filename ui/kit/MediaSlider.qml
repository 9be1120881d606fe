import QtQuick
import QtQuick.Controls
import Brelt

// The look of the media sliders (seek and volume bars): the active part of the track and the thumb in the
// palette's primary colour. Worked with the pointer only.
Slider {
    id: slider
    from: 0
    to: 1
    live: true
    focusPolicy: Qt.NoFocus
    implicitHeight: 28

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        radius: 2
        color: "#4DFFFFFF"
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Theme.primary
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: 14
        height: 14
        radius: 7
        color: Theme.primary
        visible: slider.enabled
    }
}
