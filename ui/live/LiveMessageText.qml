import QtQuick
import Brelt

// A centred grey message in place of a list.
AppText {
    size: 13
    color: Theme.mutedText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
