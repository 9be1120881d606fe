import QtQuick
import Brelt

// A category of the locks page: a closed lock while locked.
CategoryCheckRow {
    checkedIcon: "lock"
    uncheckedIcon: "lock_open"
}
