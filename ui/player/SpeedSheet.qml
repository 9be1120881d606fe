import QtQuick
import Brelt

// The seven speeds; the one in force is marked.
PlayerSheetFrame {
    id: sheet
    objectName: "speedSheet"
    title: I18n.tr("player.speed")

    Repeater {
        model: PlayerText.speedOptions(I18n.tr("player.speed_normal"))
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
