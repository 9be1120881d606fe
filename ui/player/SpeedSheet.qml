import QtQuick
import Brelt

// The seven speeds; the one in force is marked.
PlayerSheetFrame {
    id: sheet
    objectName: "speedSheet"
    title: qsTr("player.speed")

    Repeater {
        model: PlayerText.speedOptions(qsTr("player.speed_normal"))
        delegate: SheetOptionRow {
            required property var modelData
            required property int index
            objectName: "speedOption" + index
            label: modelData.label
            selected: sheet.controller !== null && sheet.controller.rate === modelData.speed
            onTap: {
                sheet.controller.setRate(modelData.speed)
                sheet.screen.closeSheet()
            }
        }
    }
}
