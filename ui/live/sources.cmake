# The live TV screen.
list(APPEND BRELT_APP_SOURCES
    ui/live/LiveCategoryFilterModel.cpp ui/live/LiveCategoryFilterModel.h
    ui/live/LiveCategoryListModel.cpp ui/live/LiveCategoryListModel.h
    ui/live/LiveChannelIndex.cpp ui/live/LiveChannelIndex.h
    ui/live/LiveChannelListModel.cpp ui/live/LiveChannelListModel.h
    ui/live/LivePseudoCategories.h
    ui/live/LiveTvController.cpp ui/live/LiveTvController.h
)
list(APPEND BRELT_APP_QML
    ui/live/ChannelLogo.qml
    ui/live/LiveCategoriesPane.qml
    ui/live/LiveCategoryRow.qml
    ui/live/LiveChannelRow.qml
    ui/live/LiveChannelsPane.qml
    ui/live/LiveEpgCard.qml
    ui/live/LiveEpgView.qml
    ui/live/LiveFavouriteButton.qml
    ui/live/LiveListSkeleton.qml
    ui/live/LiveLoadingView.qml
    ui/live/LiveMessageText.qml
    ui/live/LivePreviewIdle.qml
    ui/live/LivePreviewPane.qml
    ui/live/LivePreviewVideo.qml
    ui/live/LiveTvScreen.qml
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/ui/live)
