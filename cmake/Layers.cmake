# The application is five layers, each a static library that links only the layers below it:
#
#   brelt_platform <- brelt_data <- brelt_player <- brelt_ui <- brelt_core
#
# Every layer sees its own folder and the folders below it through an include root of its own in
# the build tree (symbolic links to the source folders), so a header of a higher layer is simply
# not there: an include that points up fails to compile. Includes name their folder:
# #include "platform/http/HttpClient.h".
#
# The targets are made here, at the top of the tree, so resource and QML file paths stay relative
# to the repository root (qrc:/Brelt/ui/shell/RootApp.qml).

find_package(Qt6 REQUIRED COMPONENTS OpenGL)
find_package(simdjson REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# zlib inflates the catalogue cache as a stream; libdeflate has whole buffers only.
find_package(ZLIB REQUIRED)

set(BRELT_LAYERS platform data player ui core)

# Makes build/layers/<layer>/ with links to the source folders that layer may include.
function(brelt_layer_include_root layer)
    set(root ${CMAKE_BINARY_DIR}/layers/${layer})
    file(MAKE_DIRECTORY ${root})
    list(FIND BRELT_LAYERS ${layer} own_index)
    set(visible engine)
    foreach(index RANGE ${own_index})
        list(GET BRELT_LAYERS ${index} below)
        list(APPEND visible ${below})
    endforeach()
    foreach(folder IN LISTS visible)
        if(NOT EXISTS ${root}/${folder})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
        endif()
    endforeach()
endfunction()

# A layer's .cpp files compile in units of a few files of one folder each (a fresh build parses the
# shared headers a fraction as often), unless BRELT_UNITY_BUILD_LAYERS is off. An edit recompiles
# its own unit: the files beside it, not the layer.
function(brelt_unity_groups target sources)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    if(NOT BRELT_UNITY_BUILD_LAYERS)
        return()
    endif()
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(SORT sources)
    foreach(source IN LISTS sources)
        get_filename_component(folder ${source} DIRECTORY)
        string(MAKE_C_IDENTIFIER ${folder} group)
        if(NOT DEFINED files_in_${group})
            set(files_in_${group} 0)
        endif()
        math(EXPR unit "${files_in_${group}} / ${BRELT_UNITY_BATCH_SIZE}")
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group}_${unit})
        math(EXPR files_in_${group} "${files_in_${group}} + 1")
    endforeach()
endfunction()

function(brelt_add_layer layer)
    cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${layer}/*.cpp ${CMAKE_SOURCE_DIR}/${layer}/*.h)
    if(ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${ARG_EXCLUDE})
    endif()
    add_library(brelt_${layer} STATIC ${sources})
    brelt_unity_groups(brelt_${layer} "${sources}")
    brelt_layer_include_root(${layer})
    target_include_directories(brelt_${layer} PUBLIC ${CMAKE_BINARY_DIR}/layers/${layer})
    target_link_libraries(brelt_${layer} PUBLIC ${ARG_LINKS})
endfunction()

brelt_add_layer(platform LINKS
    Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick Qt6::Network Qt6::Concurrent Qt6::DBus
    QCoro6::Core QCoro6::Network QCoro6::Qml QCoro6::Quick
    brelt_method_codec simdjson::simdjson SQLite::SQLite3 OpenSSL::Crypto)
target_include_directories(brelt_platform PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(brelt_platform PUBLIC QT_NO_KEYWORDS)

brelt_add_layer(data LINKS brelt_platform PkgConfig::DEFLATE ZLIB::ZLIB)
# mpv is opened at run time (player/media/MpvLibrary): only its headers are used here.
brelt_add_layer(player LINKS brelt_data Qt6::OpenGL ${CMAKE_DL_LIBS} EXCLUDE player/media/probe/ProbeMain.cpp)
target_include_directories(brelt_player PUBLIC $<TARGET_PROPERTY:PkgConfig::MPV,INTERFACE_INCLUDE_DIRECTORIES>)
# The program that checks the media library for the start in a process of its own; it lies beside
# the application module, where the module looks for it.
add_executable(BreltMediaProbe player/media/probe/ProbeMain.cpp)
target_include_directories(BreltMediaProbe PRIVATE ${CMAKE_SOURCE_DIR}
    $<TARGET_PROPERTY:PkgConfig::MPV,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(BreltMediaProbe PRIVATE ${CMAKE_DL_LIBS})
# The C++ runtime is linked by default yet unused: not loaded at all.
target_link_options(BreltMediaProbe PRIVATE -Wl,--as-needed)
set_target_properties(BreltMediaProbe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BRELT_DATA_DIR})
# The QML module declares types of the lower layers as foreign types (the navigator, the overlays,
# the player's controller and video item...), and their base and property types come from there
# too: the module's type registration reads the metatypes of every layer below it.
qt_extract_metatypes(brelt_platform)
qt_extract_metatypes(brelt_data)
qt_extract_metatypes(brelt_player)

brelt_add_layer(ui LINKS brelt_player Qt6::QuickControls2)
file(GLOB_RECURSE BRELT_UI_QML RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ui/*.qml)
file(GLOB BRELT_ASSETS RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/assets/translations/*.json
    ${CMAKE_SOURCE_DIR}/assets/icons/*.svg
    ${CMAKE_SOURCE_DIR}/assets/branding/*.png)
qt_add_qml_module(brelt_ui
    URI Brelt
    VERSION 1.0
    NO_PLUGIN
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Brelt
    # The C++ types derive from Qt Quick's; qmllint follows this to resolve their bases.
    DEPENDENCIES QtQuick
    QML_FILES ${BRELT_UI_QML}
    RESOURCES ${BRELT_ASSETS})
if(NOT BRELT_QML_NATIVE_CODE)
    set_target_properties(brelt_ui PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
endif()
find_package(Qt6 REQUIRED COMPONENTS ShaderTools)
qt_add_shaders(brelt_ui "brelt_ui_shaders"
    PREFIX "/Brelt"
    FILES assets/shaders/rounded_clip.frag)
# qmlcachegen compiles the bindings of a file against the types of the module's other files, yet
# its rule names only the file itself: a property whose type changed elsewhere would leave the
# compiled bindings of its users stale ("TypeError: Type error" at run time). Each file is compiled
# again when a declaration of a QML type it uses changes (cmake/QmlInterfaces.cmake).
set(brelt_qml_interfaces_dir ${CMAKE_BINARY_DIR}/qml/interfaces)
list(TRANSFORM BRELT_UI_QML PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE brelt_ui_qml_paths)
list(TRANSFORM BRELT_UI_QML PREPEND ${brelt_qml_interfaces_dir}/ OUTPUT_VARIABLE brelt_qml_interfaces)
list(TRANSFORM brelt_qml_interfaces APPEND .txt)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/qml/interfaces.stamp
    BYPRODUCTS ${brelt_qml_interfaces}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT_DIR=${brelt_qml_interfaces_dir}
        -P ${CMAKE_SOURCE_DIR}/cmake/QmlInterfaces.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/qml/interfaces.stamp
    DEPENDS ${brelt_ui_qml_paths} ${CMAKE_SOURCE_DIR}/cmake/QmlInterfaces.cmake
    VERBATIM)
add_custom_target(brelt_ui_qml_interfaces DEPENDS ${CMAKE_BINARY_DIR}/qml/interfaces.stamp)
add_dependencies(brelt_ui brelt_ui_qml_interfaces)
# The compiled QML files of one folder are compiled by the C++ compiler as one unit: each is little
# more than its byte code beside the same private QML headers, which would otherwise be parsed once
# per file. The hand-written sources have no group and stay one unit each.
foreach(qml IN LISTS BRELT_UI_QML)
    string(REGEX REPLACE "\\.qml$" "_qml.cpp" compiled ${qml})
    set(compiled ${CMAKE_BINARY_DIR}/.rcc/qmlcache/brelt_ui_${compiled})
    add_custom_command(OUTPUT ${compiled} APPEND
        DEPENDS ${brelt_qml_interfaces_dir}/${qml}.txt)
    get_filename_component(folder ${qml} DIRECTORY)
    string(REPLACE "/" "_" group ${folder})
    set_source_files_properties(${compiled} PROPERTIES UNITY_GROUP qml_${group})
endforeach()
# The generated type registration includes the headers of QML types by their bare names.
file(GLOB ui_folders LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/ui/*)
foreach(folder IN LISTS ui_folders)
    if(IS_DIRECTORY ${folder})
        target_include_directories(brelt_ui PRIVATE ${folder})
    endif()
endforeach()

# The shipped fonts go to the engine's asset folder in the data folder, where start-up loads them
# from; the tests load them from there too.
set(BRELT_FONT_DIR ${BRELT_DATA_DIR}/assets/fonts)
file(GLOB brelt_font_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts/*.ttf ${CMAKE_SOURCE_DIR}/assets/fonts/*.txt)
set(brelt_font_copies)
foreach(font IN LISTS brelt_font_sources)
    get_filename_component(font_name ${font} NAME)
    add_custom_command(OUTPUT ${BRELT_FONT_DIR}/${font_name}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${BRELT_FONT_DIR}/${font_name}
        DEPENDS ${font}
        VERBATIM)
    list(APPEND brelt_font_copies ${BRELT_FONT_DIR}/${font_name})
endforeach()
add_custom_target(brelt_fonts DEPENDS ${brelt_font_copies})
add_dependencies(brelt_ui brelt_fonts)

# The module entry point goes into the shared module alone.
brelt_add_layer(core LINKS brelt_ui EXCLUDE core/AppModuleEntry.cpp)

add_library(app MODULE core/AppModuleEntry.cpp)
target_link_libraries(app PRIVATE brelt_core)
add_dependencies(app BreltMediaProbe)
set_target_properties(app PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${BRELT_DATA_DIR})
