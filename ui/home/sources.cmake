# The home page.
list(APPEND BRELT_APP_SOURCES
    ui/home/HomeRules.cpp ui/home/HomeRules.h
    ui/home/HomeScreenState.cpp ui/home/HomeScreenState.h
)
list(APPEND BRELT_APP_QML
    ui/home/CloseAppDialog.qml
    ui/home/HomeActionTile.qml
    ui/home/HomeAnnouncementsTile.qml
    ui/home/HomeHeader.qml
    ui/home/HomeScreen.qml
    ui/home/HomeSectionTile.qml
    ui/home/IndeterminateBar.qml
    ui/home/WelcomePanel.qml
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/ui/home)
