list(APPEND BRELT_APP_SOURCES
    player/DiagnosticsLog.cpp player/DiagnosticsLog.h
    player/MediaLibrary.cpp player/MediaLibrary.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/player)
