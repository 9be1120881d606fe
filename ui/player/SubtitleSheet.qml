import QtQuick
import Brelt

PlayerSheetFrame {
    id: sheet
    objectName: "subtitleSheet"
    title: I18n.tr("player.subtitle")

    SubtitleRows { controller: sheet.controller; screen: sheet.screen }
}
