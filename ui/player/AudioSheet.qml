import QtQuick
import Brelt

PlayerSheetFrame {
    id: sheet
    objectName: "audioSheet"
    title: qsTr("player.audio")

    AudioRows { controller: sheet.controller; screen: sheet.screen }
}
