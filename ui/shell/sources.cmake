list(APPEND BRELT_APP_SOURCES
    ui/shell/ShellActions.cpp ui/shell/ShellActions.h
)
list(APPEND BRELT_APP_QML
    ui/shell/AppPage.qml
    ui/shell/AppText.qml
    ui/shell/DiagnosticsOverlay.qml
    ui/shell/EmptyPage.qml
    ui/shell/ErrorCaptureBox.qml
    ui/shell/NoticeBar.qml
    ui/shell/OverlayLayer.qml
    ui/shell/PageStack.qml
    ui/shell/RootApp.qml
    ui/shell/RoutePlaceholderPage.qml
    ui/shell/SplashScreen.qml
    ui/shell/StartupFailureScreen.qml
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/ui/shell)
