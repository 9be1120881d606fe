import QtQuick
import Brelt

// The sign-in page: a server address (or server code) with user name and password, or a playlist
// address; one error line, the progress through a server code's servers, and the demo link.
AppPage {
    id: page

    required property LoginController controller

    readonly property bool m3u: controller ? controller.mode === "m3u" : false
    readonly property bool busy: controller ? controller.busy : false

    Rectangle {
        anchors.fill: parent
        color: Theme.pageBackground
    }

    // The focused control is kept in sight.
    FocusInView {}

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 64)
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            objectName: "loginColumn"
            // Centred as the server form stands, so that a switch to the shorter playlist form
            // leaves the toggle under the pointer and the eye where it was.
            readonly property real serverFormHeight: implicitHeight + (page.m3u
                ? usernameField.implicitHeight + passwordField.implicitHeight + passwordToggle.implicitHeight + 3 * spacing
                : 0)
            width: Math.min(520, flick.width - 48)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(32, (flick.height - serverFormHeight) / 2)
            spacing: 16

            // One column walked by Up and Down: only the source toggle goes sideways. Left and
            // Right elsewhere stay put (in a field they move the caret up to its ends), instead
            // of jumping to whatever lies nearest across the page.
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Left || event.key === Qt.Key_Right) && !modeXtream.activeFocus
                        && !modeM3u.activeFocus)
                    event.accepted = true
            }

            BrandTitle {
                anchors.horizontalCenter: parent.horizontalCenter
                size: Theme.compactLayout ? 28 : 36
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("login.subtitle")
                size: 14
                color: Theme.mutedText
            }

            // The source toggle; its two labels are the same in every language.
            Rectangle {
                objectName: "loginModeToggle"
                width: parent.width
                height: 52
                radius: 12
                color: Theme.cardSurface
                border.width: 1
                border.color: Theme.hairline

                Row {
                    anchors.fill: parent
                    anchors.margins: 4
                    ToggleSegment {
                        id: modeXtream
                        objectName: "modeXtream"
                        width: parent.width / 2
                        height: parent.height
                        label: "Xtream"
                        selected: !page.m3u
                        onTap: page.controller.mode = "xtream"
                    }
                    ToggleSegment {
                        id: modeM3u
                        objectName: "modeM3u"
                        width: parent.width / 2
                        height: parent.height
                        label: "M3U"
                        selected: page.m3u
                        onTap: page.controller.mode = "m3u"
                    }
                }
            }

            LoginTextField {
                id: addressField
                objectName: "addressField"
                width: parent.width
                label: page.m3u ? qsTr("login.m3u_url") : qsTr("login.server_url")
                hint: page.m3u ? "example.com/playlist.m3u" : "example.com:80"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                enterKeyType: page.m3u ? Qt.EnterKeyDone : Qt.EnterKeyNext
                autofocus: true
                text: page.controller ? page.controller.address : ""
                onTextChanged: if (page.controller) page.controller.address = text
                onSubmitted: {
                    if (page.m3u)
                        page.controller.startSubmit()
                    else
                        usernameField.field.forceActiveFocus()
                }
            }
            LoginTextField {
                id: usernameField
                objectName: "usernameField"
                visible: !page.m3u
                width: parent.width
                label: qsTr("login.username")
                inputMethodHints: Qt.ImhNoAutoUppercase
                enterKeyType: Qt.EnterKeyNext
                text: page.controller ? page.controller.username : ""
                onTextChanged: if (page.controller) page.controller.username = text
                onSubmitted: passwordField.field.forceActiveFocus()
            }
            LoginTextField {
                id: passwordField
                objectName: "passwordField"
                visible: !page.m3u
                width: parent.width
                label: qsTr("login.password")
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData
                enterKeyType: Qt.EnterKeyDone
                hiddenText: !passwordToggle.shown
                text: page.controller ? page.controller.password : ""
                onTextChanged: if (page.controller) page.controller.password = text
                onSubmitted: page.controller.startSubmit()
            }
            // Part of the form's view: shown again hidden each time the page is built.
            PasswordVisibilityToggle {
                id: passwordToggle
                objectName: "passwordToggle"
                // At the start side in either direction (a Column places its children at x 0).
                anchors.left: parent.left
                visible: !page.m3u
                onTap: shown = !shown
            }

            AppText {
                objectName: "loginError"
                visible: text.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: page.controller && page.controller.errorKey.length > 0 ? qsTr(page.controller.errorKey) : ""
                size: 13
                color: Theme.danger
            }
            AppText {
                objectName: "poolProgress"
                visible: page.busy && page.controller.poolTotal !== 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: visible ? I18n.format(qsTr("login.pool_trying"), {
                                            "n": String(page.controller.poolAttempt),
                                            "total": String(page.controller.poolTotal)
                                        }) : ""
                size: 13
                color: Theme.accent
            }

            LoginSubmitButton {
                objectName: "submitButton"
                width: parent.width
                label: qsTr("login.submit")
                busy: page.busy
                onTap: page.controller.startSubmit()
            }

            Loader {
                // Decided once, when the page is built.
                readonly property bool demo: page.controller ? page.controller.demoAvailable : false
                anchors.horizontalCenter: parent.horizontalCenter
                active: demo
                sourceComponent: TextLinkButton {
                    objectName: "demoLink"
                    label: qsTr("login.try_demo")
                    onTap: page.controller.startDemo()
                }
            }
        }
    }
}
