import QtQuick
import Brelt

// A category of the hidden-categories page: a crossed-out eye while hidden.
CategoryCheckRow {
    checkedIcon: "eye_off"
    uncheckedIcon: "eye"
}
