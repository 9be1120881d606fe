import QtQuick
import Brelt

PlayerSheetFrame {
    id: sheet
    objectName: "subtitleSheet"
    title: qsTr("player.subtitle")

    SubtitleRows { controller: sheet.controller; screen: sheet.screen }
}
