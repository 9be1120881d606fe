# The live TV screen.
list(APPEND BRELT_APP_SOURCES
    ui/live/LiveCategoryListModel.cpp ui/live/LiveCategoryListModel.h
    ui/live/LiveChannelIndex.cpp ui/live/LiveChannelIndex.h
    ui/live/LiveChannelListModel.cpp ui/live/LiveChannelListModel.h
    ui/live/LivePseudoCategories.h
    ui/live/LiveTvController.cpp ui/live/LiveTvController.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/ui/live)
