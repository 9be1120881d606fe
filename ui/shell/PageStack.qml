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
            stack.pushEnter = transition === Navigator.Fade ? fadeIn : stack.standardPushEnter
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
