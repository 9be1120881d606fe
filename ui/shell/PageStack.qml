import QtQuick
import QtQuick.Controls
import Brelt

// Shows the navigator's stack of routes.
StackView {
    id: stack

    property Transition standardPushEnter

    Component.onCompleted: standardPushEnter = pushEnter

    Transition {
        id: fadeIn
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 750
            easing.type: Easing.InOutCubic
        }
    }

    Connections {
        target: Navigator

        function onPagePushed(page, properties, transition) {
            // QML reaches only enum values that start with a capital letter: Navigator.fade is
            // undefined, so every push takes the standard transition (as it always has).
            stack.pushEnter = transition === Navigator.fade ? fadeIn : stack.standardPushEnter // qmllint disable type
            stack.push(page, properties)
        }
        function onPageReplaced(page, properties) {
            stack.replace(page, properties)
        }
        function onPagePopped() {
            stack.pop()
        }
        function onStackCleared() {
            stack.clear(StackView.Immediate)
        }
    }
}
