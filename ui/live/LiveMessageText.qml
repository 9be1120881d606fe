import QtQuick
import Brelt
import Brelt.Core

// A centred grey message in place of a list.
AppText {
    size: 13
    color: Theme.mutedText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
