# The start: the installed version and its check, the automatic catalogue refresh.
list(APPEND BRELT_APP_SOURCES
    core/startup/AppVersion.cpp core/startup/AppVersion.h
    core/startup/CatalogRefreshSchedule.cpp core/startup/CatalogRefreshSchedule.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/core/startup)
