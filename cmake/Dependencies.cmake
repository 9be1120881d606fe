find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2 Network Concurrent DBus)
find_package(QCoro6 REQUIRED COMPONENTS Core Network Qml Quick)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)

qt_standard_project_setup()
# No Designer forms here: uic's scan would only cost every target an autogen step.
set(CMAKE_AUTOUIC OFF)
