list(APPEND BRELT_APP_SOURCES
    core/backend/BackendClient.cpp core/backend/BackendClient.h
    core/backend/BackendRequest.h
    core/backend/ConfigCipher.cpp core/backend/ConfigCipher.h
    core/backend/RemoteConfig.cpp core/backend/RemoteConfig.h
    core/backend/RemoteConfigClient.cpp core/backend/RemoteConfigClient.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/core/backend)
list(APPEND BRELT_APP_SOURCES
    core/backend/DeviceIdentityService.cpp core/backend/DeviceIdentityService.h
    core/backend/DeviceRegistration.cpp core/backend/DeviceRegistration.h
)
list(APPEND BRELT_APP_SOURCES
    core/backend/JsonVariant.cpp core/backend/JsonVariant.h
    core/backend/homepanel/AppSettings.cpp core/backend/homepanel/AppSettings.h
    core/backend/homepanel/AppSettingsService.cpp core/backend/homepanel/AppSettingsService.h
    core/backend/homepanel/HomePanel.cpp core/backend/homepanel/HomePanel.h
    core/backend/homepanel/HomePanelService.cpp core/backend/homepanel/HomePanelService.h
    core/backend/homepanel/LocalizedText.cpp core/backend/homepanel/LocalizedText.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/core/backend/homepanel)
list(APPEND BRELT_APP_SOURCES
    core/backend/announcements/Announcement.cpp core/backend/announcements/Announcement.h
    core/backend/announcements/AnnouncementsClient.cpp core/backend/announcements/AnnouncementsClient.h
    core/backend/announcements/AnnouncementsService.cpp core/backend/announcements/AnnouncementsService.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/core/backend/announcements)
list(APPEND BRELT_APP_SOURCES
    core/backend/pages/BackendPages.cpp core/backend/pages/BackendPages.h
    core/backend/pages/FeedbackClient.cpp core/backend/pages/FeedbackClient.h
    core/backend/pages/PushEntryPoint.cpp core/backend/pages/PushEntryPoint.h
    core/backend/trailer/Trailer.cpp core/backend/trailer/Trailer.h
    core/backend/trailer/TrailerLookupService.cpp core/backend/trailer/TrailerLookupService.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/core/backend/pages ${CMAKE_SOURCE_DIR}/core/backend/trailer)
