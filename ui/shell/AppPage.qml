import QtQuick
import QtQuick.Controls
import Brelt

// The root of every page the route stack shows; the navigator hands these in. Pages from the home
// page on take the back request themselves (backGuard: 1 guarded, 2 the root page). A page whose
// route has a controller declares it itself, typed and required:
// `required property LoginController controller`. The page holds its route's controllers while
// it exists, so they outlive the slide that takes it off screen.
BackPressGuard {
    property string routeName
    property var routeArgument
    property int backGuard
    property double routeScope: 0

    guarded: backGuard !== 0
    isRoot: backGuard === 2
    removed: StackView.status === StackView.Deactivating
    mirrored: LayoutMirroring.enabled

    Component.onCompleted: Navigator.holdScope(routeScope)
    Component.onDestruction: Navigator.releaseScope(routeScope)
}
