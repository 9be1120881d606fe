import QtQuick
import Brelt
import Brelt.Core

PlayerSheetFrame {
    id: sheet
    objectName: "audioSheet"
    title: I18n.tr("player.audio")

    AudioRows { controller: sheet.controller; screen: sheet.screen }
}
