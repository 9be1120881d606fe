# Typed wrappers of the native plug-ins' channels.
list(APPEND BRELT_APP_SOURCES
    platform/Connectivity.cpp platform/Connectivity.h
    platform/ScreenInfo.cpp platform/ScreenInfo.h
    platform/UrlLauncher.cpp platform/UrlLauncher.h
    platform/WindowManager.cpp platform/WindowManager.h
)
