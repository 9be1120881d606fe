import QtQuick
import Brelt

// A channel's 34 x 34 logo; its initials while there is none or it cannot be loaded.
Rectangle {
    id: logo
    property string iconUrl
    property string name

    width: 34
    height: 34
    radius: 6
    color: Theme.selectedSurface
    clip: true

    Image {
        id: picture
        anchors.fill: parent
        anchors.margins: 2
        visible: logo.iconUrl.length > 0 && status === Image.Ready
        source: logo.iconUrl
        sourceSize.width: 68
        sourceSize.height: 68
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: true
    }
    // The channel's initials.
    AppText {
        objectName: "channelInitials"
        anchors.centerIn: parent
        visible: logo.iconUrl.length === 0 || picture.status === Image.Error
        text: logo.name.length > 0 ? ViewRules.initialsOf(logo.name) : "#"
        size: 12
        color: Theme.mutedText
    }
}
