list(APPEND BRELT_APP_SOURCES
    platform/BinaryMessenger.cpp platform/BinaryMessenger.h
    platform/Clock.cpp platform/Clock.h
    platform/Controller.h
    platform/LifecycleObject.cpp platform/LifecycleObject.h
    platform/MethodChannel.cpp platform/MethodChannel.h
    platform/Navigator.cpp platform/Navigator.h
    platform/RouteEntry.h
    platform/ServiceRegistry.cpp platform/ServiceRegistry.h
    platform/Spawn.cpp platform/Spawn.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/platform)
list(APPEND BRELT_APP_SOURCES
    platform/AppNavigation.cpp platform/AppNavigation.h
    platform/OverlayHost.cpp platform/OverlayHost.h
    platform/OverlayModel.cpp platform/OverlayModel.h
)
