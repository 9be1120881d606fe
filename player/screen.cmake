# The player screen: the page and its state, the key map, the controls overlay, the sheets, the
# status panels and the diagnostics panel over every page.
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/player/screen)
list(APPEND BRELT_APP_SOURCES
    player/screen/DiagnosticsPanelModel.cpp player/screen/DiagnosticsPanelModel.h
    player/screen/PlayerEpisodeListModel.cpp player/screen/PlayerEpisodeListModel.h
    player/screen/PlayerKeyMap.cpp player/screen/PlayerKeyMap.h
    player/screen/PlayerLabels.cpp player/screen/PlayerLabels.h
    player/screen/PlayerScreenState.cpp player/screen/PlayerScreenState.h
    player/screen/PlayerText.cpp player/screen/PlayerText.h
)
list(APPEND BRELT_APP_QML
    player/screen/AudioRows.qml
    player/screen/AudioSheet.qml
    player/screen/BufferingPanel.qml
    player/screen/ConnectionPanel.qml
    player/screen/DiagnosticsPanel.qml
    player/screen/EpisodeRow.qml
    player/screen/EpisodeSheet.qml
    player/screen/MediaInfoSheet.qml
    player/screen/NextEpisodeButton.qml
    player/screen/OverlayIconButton.qml
    player/screen/PanelButton.qml
    player/screen/PlaybackErrorPanel.qml
    player/screen/PlayerActionRow.qml
    player/screen/PlayerBottomBar.qml
    player/screen/PlayerControls.qml
    player/screen/PlayerScreen.qml
    player/screen/PlayerSettingsSheet.qml
    player/screen/PlayerSheetFrame.qml
    player/screen/PlayerSlider.qml
    player/screen/PlayerTopBar.qml
    player/screen/PlayerTransport.qml
    player/screen/PlayerVideoView.qml
    player/screen/SeekBar.qml
    player/screen/SheetHintLine.qml
    player/screen/SheetMenuRow.qml
    player/screen/SheetOptionRow.qml
    player/screen/SheetSectionCaption.qml
    player/screen/SpeedSheet.qml
    player/screen/SubtitleRows.qml
    player/screen/SubtitleSheet.qml
    player/screen/TransportButton.qml
    player/screen/VolumeControl.qml
    player/screen/VolumeOsd.qml
)
