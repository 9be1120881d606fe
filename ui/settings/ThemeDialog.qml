import QtQuick
import Brelt

// The two palettes, each with its colours; choosing one closes the dialog with its row.
DialogFrame {
    id: dialog
    property int overlayId
    property string title
    property var rows: []
    property int currentIndex: -1

    maximumWidth: 420
    width: 420

    AppText {
        width: parent.width
        text: dialog.title
        size: 16
        font.weight: Font.DemiBold
    }
    Repeater {
        model: dialog.rows
        delegate: ChoiceRow {
            required property int index
            required property var modelData
            objectName: "themeRow_" + index
            width: dialog.width - 2 * dialog.padding
            label: modelData.label
            current: index === dialog.currentIndex
            onTap: Overlays.close(dialog.overlayId, index)
            leading: PaletteSwatches { colours: modelData.swatches }
        }
    }
}
