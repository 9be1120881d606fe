# The start pages: the splash with its start routing, and the forced-update page.
list(APPEND BRELT_APP_QML
    ui/shell/ForcedUpdateScreen.qml
)
list(APPEND BRELT_APP_SOURCES
    ui/shell/RouteTarget.h
    ui/shell/SplashController.cpp ui/shell/SplashController.h
    ui/shell/SplashScreenState.cpp ui/shell/SplashScreenState.h
)
