# The shell frame: scaffold, sidebar, header buttons, back-press guard, hub header, search and text
# fields, clock and account status.
list(APPEND BRELT_APP_SOURCES
    ui/shell/BackPressGuard.cpp ui/shell/BackPressGuard.h
    ui/shell/ClockFormat.cpp ui/shell/ClockFormat.h
    ui/shell/ClockStatusService.cpp ui/shell/ClockStatusService.h
    ui/shell/HubHeaderRules.cpp ui/shell/HubHeaderRules.h
    ui/shell/KavrenNavDestination.cpp ui/shell/KavrenNavDestination.h
    ui/shell/NavSidebarModel.cpp ui/shell/NavSidebarModel.h
    ui/shell/RemoteSearchField.cpp ui/shell/RemoteSearchField.h
)
list(APPEND BRELT_APP_QML
    ui/shell/AccountChip.qml
    ui/shell/BrandLockup.qml
    ui/shell/BrandTitle.qml
    ui/shell/ClockChip.qml
    ui/shell/HubHeader.qml
    ui/shell/HubIconButton.qml
    ui/shell/HubTabButton.qml
    ui/shell/LoginTextField.qml
    ui/shell/NavSidebar.qml
    ui/shell/NavSidebarItem.qml
    ui/shell/RemoteSearchField.qml
    ui/shell/ShellScaffold.qml
    ui/shell/TopBarActions.qml
    ui/shell/TopBarButton.qml
)
