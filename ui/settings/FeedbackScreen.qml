import QtQuick
import Brelt

// The feedback form: name, phone, subject and the required message, sent once per press. A send
// that went through goes back to the settings page, which shows the notice.
AppPage {
    id: page
    required property SettingsController controller

    FeedbackScreenState {
        id: form
        controller: page.controller
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused field is kept in sight on a window too short for the form.
    FocusInView {}

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            y: 24
            width: Math.min(560, flick.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14

            Row {
                // The column's width, so that a mirrored layout lays it from the right edge.
                width: parent.width
                spacing: 12
                BackButton { anchors.verticalCenter: parent.verticalCenter }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("settings.feedback")
                    size: 22
                    font.weight: Font.ExtraBold
                }
            }
            AppText {
                width: parent.width
                text: qsTr("settings.feedback_subtitle")
                size: 13
                color: Theme.mutedText
                wrapMode: Text.WordWrap
            }
            FeedbackField {
                id: nameField
                objectName: "feedbackName"
                width: parent.width
                label: qsTr("settings.feedback_name")
                autofocus: true
            }
            FeedbackField {
                id: phoneField
                objectName: "feedbackPhone"
                width: parent.width
                label: qsTr("settings.feedback_phone")
                inputMethodHints: Qt.ImhDialableCharactersOnly
            }
            FeedbackField {
                id: subjectField
                objectName: "feedbackSubject"
                width: parent.width
                label: qsTr("settings.feedback_subject")
            }
            FeedbackField {
                id: messageField
                objectName: "feedbackMessage"
                width: parent.width
                label: qsTr("settings.feedback_message")
                maximumLines: 5
                inputMethodHints: Qt.ImhMultiLine
            }
            AppText {
                objectName: "feedbackError"
                visible: form.error.length > 0
                width: parent.width
                text: form.error.length > 0 ? qsTr(form.error) : ""
                size: 13
                color: Theme.danger
                wrapMode: Text.WordWrap
            }
            FocusTile {
                objectName: "feedbackSend"
                width: parent.width
                height: 52
                focusScale: 1.02
                radius: 10
                borderWidth: 2
                unfocusedOpacity: 1
                onTap: form.submit(messageField.text, nameField.text, phoneField.text, subjectField.text)

                PrimaryGradientFill {
                    anchors.fill: parent
                    radius: 10
                }
                Spinner {
                    objectName: "feedbackSpinner"
                    anchors.centerIn: parent
                    visible: page.controller !== null && page.controller.sendingFeedback
                    size: 20
                    stroke: 2.4
                    color: "white"
                }
                AppText {
                    anchors.centerIn: parent
                    visible: !(page.controller !== null && page.controller.sendingFeedback)
                    text: qsTr("settings.feedback_send")
                    size: 14
                    font.weight: Font.Bold
                }
            }
        }
    }
}
