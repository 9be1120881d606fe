list(APPEND BRELT_APP_SOURCES
    core/AppEnvironment.h
    core/AppMain.cpp core/AppMain.h
    core/AppRoutes.cpp core/AppRoutes.h
    core/EngineMessenger.cpp core/EngineMessenger.h
    core/ErrorHooks.cpp core/ErrorHooks.h
    core/QmlSingletons.cpp core/QmlSingletons.h
    core/ReleaseConfig.cpp core/ReleaseConfig.h
    core/RootApp.cpp core/RootApp.h
    core/ServiceRegistration.cpp core/ServiceRegistration.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/core)
