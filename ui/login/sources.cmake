# The sign-in page and the device set-up page.
list(APPEND BRELT_APP_SOURCES
    ui/login/DeviceTypeScreenState.cpp ui/login/DeviceTypeScreenState.h
    ui/login/LoginController.cpp ui/login/LoginController.h
    ui/login/LoginRules.cpp ui/login/LoginRules.h
)
list(APPEND BRELT_APP_QML
    ui/login/DeviceChoiceCard.qml
    ui/login/DeviceTypeScreen.qml
    ui/login/LoginScreen.qml
    ui/login/LoginSubmitButton.qml
    ui/login/PasswordVisibilityToggle.qml
    ui/login/TextLinkButton.qml
    ui/login/ToggleSegment.qml
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/ui/login)
