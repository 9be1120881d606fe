import QtQuick
import Brelt

// A labelled field of the playlist form; Up and Down move between the controls. A read-only field
// keeps its text and takes no typing.
LoginTextField {
    property bool readOnly: false

    field.readOnly: readOnly
    field.opacity: readOnly ? 0.6 : 1.0
}
