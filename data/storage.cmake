# Local data: the library records, the local store over the box database, preferences, profiles
# and the session mark in secure storage.
list(APPEND BRELT_APP_SOURCES
    data/library/FavouriteEntry.cpp data/library/FavouriteEntry.h
    data/library/FavouriteFolder.cpp data/library/FavouriteFolder.h
    data/library/LibraryFields.cpp data/library/LibraryFields.h
    data/library/LibraryService.cpp data/library/LibraryService.h
    data/library/MediaKind.cpp data/library/MediaKind.h
    data/library/WatchProgress.cpp data/library/WatchProgress.h
    data/parental/ParentalService.cpp data/parental/ParentalService.h
    data/preferences/PreferenceEnums.cpp data/preferences/PreferenceEnums.h
    data/preferences/PreferencesService.cpp data/preferences/PreferencesService.h
    data/session/Profile.cpp data/session/Profile.h
    data/session/ProfileStore.cpp data/session/ProfileStore.h
    data/session/SessionStore.cpp data/session/SessionStore.h
    data/storage/LocalStore.cpp data/storage/LocalStore.h
    data/storage/StorageLocations.cpp data/storage/StorageLocations.h
    data/theme/ThemeController.cpp data/theme/ThemeController.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS
    ${CMAKE_SOURCE_DIR}/data/library
    ${CMAKE_SOURCE_DIR}/data/parental
    ${CMAKE_SOURCE_DIR}/data/preferences
    ${CMAKE_SOURCE_DIR}/data/session
    ${CMAKE_SOURCE_DIR}/data/storage
    ${CMAKE_SOURCE_DIR}/data/theme)
