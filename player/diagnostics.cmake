list(APPEND BRELT_APP_SOURCES
    player/DebugPrintThrottle.cpp player/DebugPrintThrottle.h
)
