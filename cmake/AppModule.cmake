# The application module: everything the user sees and does. Its logic is the static library
# `appcore` (tests link it without a window); `app` is the shared module the engine loads.
set(BRELT_APP_SOURCES "")
set(BRELT_APP_QML "")
set(BRELT_APP_INCLUDE_DIRS "")
set(BRELT_APP_ASSETS "")
# Libraries an area needs beyond the common ones, added by its list file.
set(BRELT_APP_LIBRARIES "")
# Each area lists its files in one or more *.cmake files of its own folder.
foreach(area platform core data player ui/kit ui/shell ui/login ui/home ui/announcements ui/live ui/vod ui/settings assets)
    file(GLOB area_lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${area}/*.cmake)
    foreach(list_file IN LISTS area_lists)
        include(${list_file})
    endforeach()
endforeach()

add_library(appcore STATIC ${BRELT_APP_SOURCES})
target_include_directories(appcore PUBLIC
    ${CMAKE_SOURCE_DIR}
    ${CMAKE_BINARY_DIR}/generated
    # The generated QML type registration includes headers by their bare names.
    ${BRELT_APP_INCLUDE_DIRS})
target_link_libraries(appcore PUBLIC
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::QuickControls2 Qt6::Network Qt6::Concurrent Qt6::DBus
    QCoro6::Core QCoro6::Network QCoro6::Qml QCoro6::Quick
    PkgConfig::MPV
    brelt_method_codec
    ${BRELT_APP_LIBRARIES})
target_compile_definitions(appcore PUBLIC QT_NO_KEYWORDS)

qt_add_qml_module(appcore
    URI Brelt
    VERSION 1.0
    NO_PLUGIN
    QML_FILES ${BRELT_APP_QML}
    RESOURCES ${BRELT_APP_ASSETS})

add_library(app MODULE core/AppModuleEntry.cpp)
target_link_libraries(app PRIVATE appcore)
set_target_properties(app PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${BRELT_DATA_DIR})
