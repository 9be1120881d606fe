import QtQuick
import Brelt

// Which categories of one kind the browse pages leave out. Nothing is stored before Save; back
// leaves the stored set as it was.
AppPage {
    id: page

    required property CategoryVisibilityController controller

    readonly property string titleKey: controller.kind === "movie" ? "settings.hide_vod"
                                     : controller.kind === "series" ? "settings.hide_series"
                                     : "settings.hide_live"

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    Column {
        id: column
        width: Math.min(620, page.width - 48)
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        spacing: 16

        SettingsPageHeader {
            width: parent.width
            title: qsTr(page.titleKey)
            SettingsGradientButton {
                objectName: "saveButton"
                label: qsTr("settings.save_playlist")
                busy: page.controller.saving
                onTap: if (!busy) page.controller.startSave()
            }
        }
        Row {
            spacing: 8
            SmallTextButton {
                objectName: "selectAll"
                label: qsTr("settings.select_all")
                onTap: page.controller.selectAll()
            }
            SmallTextButton {
                objectName: "unselectAll"
                label: qsTr("settings.unselect_all")
                onTap: page.controller.unselectAll()
            }
        }
    }

    Spinner {
        objectName: "loadingSpinner"
        visible: page.controller.loading
        anchors.horizontalCenter: parent.horizontalCenter
        y: column.y + column.height + 48
        size: 32
        stroke: 3
    }
    AppText {
        objectName: "emptyText"
        visible: !page.controller.loading && page.controller.categories.count === 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: column.y + column.height + 48
        text: qsTr("vod.empty")
        color: Theme.mutedText
    }
    ListView {
        id: list
        objectName: "categoryList"
        visible: !page.controller.loading && count > 0
        width: column.width
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: column.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        spacing: 8
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: page.controller.categories
        delegate: HiddenCategoryRow {
            required property int index
            required property string key
            required property string name
            required property bool checked
            objectName: "categoryRow" + index
            width: list.width
            label: name
            marked: checked
            onTap: page.controller.toggle(key)
            onFocusChange: focused => { if (focused) list.positionViewAtIndex(index, ListView.Contain) }
        }
    }
}
