import QtQuick
import Brelt

// The brand gradient from the top-left to the bottom-right corner, in a rounded box.
GradientBox {
    startColor: Theme.gradientStart
    endColor: Theme.gradientEnd
}
