# Writes what the module's QML files declare for their users (the root type, properties, signals,
# functions) to OUTPUT, and rewrites it only when that changed: the compiled bindings that depend
# on it are then built again only when a declaration changed, not on every edit.
# Run as: cmake -DSOURCE_DIR=<repository> -DOUTPUT=<file> -P QmlInterfaces.cmake
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/ui/*.qml)
list(SORT files)
set(root_type "^[A-Z][A-Za-z0-9_.]*[ \t]*{")
set(member "^[ \t]*((default|required|readonly)[ \t]+)*(property|signal|function|enum|component|required)[ \t]")
set(declarations "")
foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "(${root_type})|(${member})")
    list(JOIN lines "\n" joined)
    string(APPEND declarations "== ${file}\n${joined}\n")
endforeach()
set(previous "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} previous)
endif()
if(NOT previous STREQUAL declarations)
    file(WRITE ${OUTPUT} "${declarations}")
endif()
