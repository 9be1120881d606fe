# The announcements page and the announcement popup.
list(APPEND BRELT_APP_SOURCES
    ui/announcements/AnnouncementListModel.cpp ui/announcements/AnnouncementListModel.h
    ui/announcements/AnnouncementRules.cpp ui/announcements/AnnouncementRules.h
    ui/announcements/AnnouncementsScreenState.cpp ui/announcements/AnnouncementsScreenState.h
)
list(APPEND BRELT_APP_QML
    ui/announcements/AnnouncementCard.qml
    ui/announcements/AnnouncementListSkeleton.qml
    ui/announcements/AnnouncementPopupDialog.qml
    ui/announcements/AnnouncementsScreen.qml
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/ui/announcements)
