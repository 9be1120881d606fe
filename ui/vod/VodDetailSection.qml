import QtQuick
import Brelt

// A titled block of the movie page's sections, 20 px of space below it.
Column {
    id: section
    property string title
    default property alias content: body.data

    spacing: 8
    bottomPadding: 20

    AppText {
        width: parent.width
        text: section.title
        size: 16
        font.weight: Font.DemiBold
    }
    Item {
        id: body
        width: section.width
        height: childrenRect.height
    }
}
