list(APPEND BRELT_APP_SOURCES
    data/CurrentCredentialsService.cpp data/CurrentCredentialsService.h
    data/SourceType.h
    data/StreamCredentials.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/data)
