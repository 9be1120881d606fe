import QtQuick
import Brelt

// One chip per season; shown from two seasons on. The chosen season's chip is outlined in the
// primary colour.
ListView {
    id: tabs
    required property SeriesDetailController controller
    // Room inside the clip at either end for the grow of a focused chip.
    readonly property real focusRoom: 6

    visible: controller.showSeasonTabs
    height: visible ? 44 : 0
    orientation: ListView.Horizontal
    spacing: 10
    clip: true
    leftMargin: focusRoom
    rightMargin: focusRoom
    keyNavigationEnabled: false
    model: controller.seasons

    // The way into the chips from above or below: the chosen season's chip, wherever it stands in
    // the row. False when the chips are not shown.
    function focusSelected(): bool {
        if (!visible || controller.selectedSeasonIndex < 0)
            return false
        positionViewAtIndex(controller.selectedSeasonIndex, ListView.Contain)
        const chip = itemAtIndex(controller.selectedSeasonIndex)
        if (!chip)
            return false
        FocusKit.moveFocusTo(chip)
        return true
    }

    delegate: FocusTile {
        id: chip
        required property int modelData
        required property int index
        readonly property bool selected: modelData === tabs.controller.selectedSeason
        objectName: "seasonChip_" + modelData
        width: label.implicitWidth + 32
        height: 40
        y: 2
        radius: 10
        focusScale: 1.04
        onTap: tabs.controller.selectSeasonFromView(modelData)

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: chip.selected ? Theme.selectedSurface : Theme.cardSurface
            border.width: 1
            border.color: chip.selected ? Theme.primary : Theme.hairline
            AppText {
                id: label
                anchors.centerIn: parent
                text: I18n.format(qsTr("vod.season"), {"n": chip.modelData})
                size: 14
                font.weight: Font.DemiBold
                color: chip.selected ? "white" : Theme.mutedText
            }
        }
    }
}
