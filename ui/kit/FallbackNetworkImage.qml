import QtQuick
import Brelt

// A picture that falls back: the image address, then the fallback, then the name's initials.
// A shimmering block shows while an address loads.
Item {
    id: picture
    property string imageUrl
    property string fallbackUrl
    property string name
    readonly property var chain: ViewRules.imageChain(imageUrl, fallbackUrl)
    property int stage: 0
    readonly property bool showsInitials: stage >= chain.length

    onChainChanged: stage = 0

    Image {
        id: image
        objectName: "networkImage"
        anchors.fill: parent
        visible: status === Image.Ready
        source: picture.showsInitials ? "" : picture.chain[picture.stage]
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        onStatusChanged: if (status === Image.Error) picture.stage += 1
    }
    // Made only while they show: lists make their pictures as rows scroll in.
    Loader {
        anchors.fill: parent
        active: image.status === Image.Loading
        sourceComponent: SkeletonShimmer {
            SkeletonBlock { radius: 8 }
        }
    }
    Loader {
        anchors.fill: parent
        active: picture.showsInitials
        sourceComponent: InitialsTile { name: picture.name }
    }
}
