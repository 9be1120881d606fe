import QtQuick

// The toolkit's plain stand-in for a page that failed to build while error capture is off.
AppPage {
}
