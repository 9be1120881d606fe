import QtQuick
import Brelt

// One choice among a few labelled options; the current one is marked and has the focus. Choosing
// closes the dialog with the row's index; the barrier or the back key closes it without one.
DialogFrame {
    id: dialog
    property int overlayId
    property string title
    property var labels: []
    property int currentIndex: -1

    maximumWidth: 420
    width: 420

    AppText {
        objectName: "choiceTitle"
        width: parent.width
        text: dialog.title
        size: 16
        font.weight: Font.DemiBold
    }
    Repeater {
        model: dialog.labels
        delegate: ChoiceRow {
            required property int index
            required property string modelData
            objectName: "choiceRow_" + index
            width: dialog.width - 2 * dialog.padding
            label: modelData
            current: index === dialog.currentIndex
            onTap: Overlays.close(dialog.overlayId, index)
        }
    }
}
