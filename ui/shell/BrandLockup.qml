import QtQuick
import Brelt

// The white brand lockup at a given height, its width following the picture's proportions.
Image {
    property real lockupHeight: 24
    height: lockupHeight
    width: sourceSize.height > 0 ? lockupHeight * sourceSize.width / sourceSize.height : 0
    source: "qrc:/Brelt/assets/branding/brelt_lockup_white.png"
    fillMode: Image.PreserveAspectFit
    smooth: true
}
