import QtQuick
import Brelt

// Asks whether the player runs on a TV-like device or a phone-like one. It cannot be popped: a
// back request continues with the current choice.
AppPage {
    id: page

    readonly property bool compact: Theme.compactLayout
    readonly property real outerPadding: compact ? 16 : 32

    DeviceTypeScreenState {
        id: setup
    }

    Keys.onPressed: event => {
        if (FocusKit.isBackKey(event.key)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                setup.startContinue()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused control is kept in sight.
    FocusInView {}

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: page.outerPadding
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(720, flick.width)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (flick.height - implicitHeight) / 2)
            spacing: page.compact ? 12 : 20

            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("device_setup.title")
                size: page.compact ? 22 : 30
                font.weight: Font.ExtraBold
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("device_setup.subtitle")
                size: 14
                color: Theme.mutedText
            }

            // Side by side from 560 px of width on, else stacked with the TV card first.
            Grid {
                id: cards
                objectName: "deviceCards"
                readonly property bool sideBySide: setup.sideBySide(width)
                readonly property real cardHeight: page.compact ? 180 : 230
                width: parent.width
                columns: sideBySide ? 2 : 1
                columnSpacing: 16
                rowSpacing: 14

                DeviceChoiceCard {
                    objectName: "tvCard"
                    width: cards.sideBySide ? (cards.width - cards.columnSpacing) / 2 : cards.width
                    height: cards.cardHeight
                    icon: "tv"
                    iconSize: page.compact ? 32 : 48
                    title: qsTr("device_setup.tv")
                    hint: qsTr("device_setup.tv_hint")
                    selected: setup.tvSelected
                    autofocus: setup.tvSelected
                    onTap: setup.tvSelected = true
                }
                DeviceChoiceCard {
                    objectName: "phoneCard"
                    width: cards.sideBySide ? (cards.width - cards.columnSpacing) / 2 : cards.width
                    height: cards.cardHeight
                    icon: "smartphone"
                    iconSize: page.compact ? 32 : 48
                    title: qsTr("device_setup.phone")
                    hint: qsTr("device_setup.phone_hint")
                    selected: !setup.tvSelected
                    autofocus: !setup.tvSelected
                    onTap: setup.tvSelected = false
                }
            }

            HintBox {
                width: parent.width
                text: qsTr("device_setup.hint")
            }

            LoginSubmitButton {
                objectName: "continueButton"
                width: parent.width
                label: qsTr("device_setup.continue")
                onTap: setup.startContinue()
            }
        }
    }
}
