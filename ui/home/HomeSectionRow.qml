import QtQuick
import Brelt

// The row of destination tiles (live TV, movies, series...), as many as the page's state lists.
Row {
    id: row
    required property HomeScreenState home
    property bool compact: false
    property real focusRoom: 0

    objectName: "sectionRow"
    height: compact ? 132 : 196
    spacing: compact ? 12 : 18
    // By count: a catalogue's progress updates its tile in place, so focus stays where it is.
    Repeater {
        model: row.home.sectionTiles.length
        delegate: HomeSectionTile {
            required property int index
            objectName: "section_" + (tileData.key ?? "")
            width: (row.width - row.spacing * (row.home.sectionTiles.length - 1))
                   / Math.max(1, row.home.sectionTiles.length)
            height: row.height
            compact: row.compact
            focusRoom: row.focusRoom
            tileData: row.home.sectionTiles[index] ?? ({})
            onTap: row.home.openSection(tileData.key)
        }
    }
}
