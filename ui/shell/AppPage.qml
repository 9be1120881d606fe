import QtQuick
import QtQuick.Controls
import Brelt

// The root of every page the route stack shows; the navigator hands these in. Pages from the home
// page on take the back request themselves (backGuard: 1 guarded, 2 the root page).
BackPressGuard {
    property string routeName
    property var routeArgument
    property int backGuard
    property QtObject controller

    guarded: backGuard !== 0
    isRoot: backGuard === 2
    removed: StackView.status === StackView.Deactivating
}
