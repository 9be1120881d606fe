import QtQuick

// The root of every page the route stack shows; the navigator hands these in.
FocusScope {
    property string routeName
    property var routeArgument
    property int backGuard
    property QtObject controller
}
