import QtQuick
import Brelt

// A small bold grey caption above a group of rows.
AppText {
    property string caption
    leftPadding: 10
    topPadding: 10
    bottomPadding: 4
    text: caption.toUpperCase()
    size: 12
    font.weight: Font.Bold
    font.letterSpacing: 0.8
    color: Theme.mutedText
}
