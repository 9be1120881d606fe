import QtQuick
import Brelt

PlayerSheetFrame {
    id: sheet
    objectName: "audioSheet"
    title: I18n.tr("player.audio")

    AudioRows { controller: sheet.controller; screen: sheet.screen }
}
