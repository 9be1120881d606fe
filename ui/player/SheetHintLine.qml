import QtQuick
import Brelt

// One grey line where a list has nothing to offer.
AppText {
    leftPadding: 10
    topPadding: 8
    bottomPadding: 8
    size: 14
    color: Theme.mutedText
}
