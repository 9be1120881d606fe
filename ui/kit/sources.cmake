# The shared kit: focus tile and arrow-key focus kit, shared view components, icons.
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/ui/kit)
list(APPEND BRELT_APP_SOURCES
    ui/kit/ArrowKeyTraversal.cpp ui/kit/ArrowKeyTraversal.h
    ui/kit/FlickableScroller.cpp ui/kit/FlickableScroller.h
    ui/kit/FocusDirection.cpp ui/kit/FocusDirection.h
    ui/kit/FrameCallback.cpp ui/kit/FrameCallback.h
    ui/kit/FocusKit.cpp ui/kit/FocusKit.h
    ui/kit/FocusTile.cpp ui/kit/FocusTile.h
    ui/kit/FocusTraversal.cpp ui/kit/FocusTraversal.h
    ui/kit/KeyScrollView.cpp ui/kit/KeyScrollView.h
    ui/kit/KeySets.cpp ui/kit/KeySets.h
    ui/kit/SortMode.cpp ui/kit/SortMode.h
    ui/kit/VerticalFocusSearch.cpp ui/kit/VerticalFocusSearch.h
    ui/kit/ViewRules.cpp ui/kit/ViewRules.h
)
list(APPEND BRELT_APP_QML
    ui/kit/AnnouncementImagePlaceholder.qml
    ui/kit/AppIcon.qml
    ui/kit/DialogButton.qml
    ui/kit/DialogFrame.qml
    ui/kit/FallbackNetworkImage.qml
    ui/kit/FavouriteHeart.qml
    ui/kit/FocusTile.qml
    ui/kit/HintBox.qml
    ui/kit/InitialsTile.qml
    ui/kit/KeyScrollView.qml
    ui/kit/LivePaneDivider.qml
    ui/kit/MarqueeText.qml
    ui/kit/NewBadge.qml
    ui/kit/PosterCard.qml
    ui/kit/PosterCardSkeleton.qml
    ui/kit/PrimaryGradientFill.qml
    ui/kit/ProgressStrip.qml
    ui/kit/RatingChip.qml
    ui/kit/SheetFrame.qml
    ui/kit/SkeletonBlock.qml
    ui/kit/SkeletonShimmer.qml
    ui/kit/SortButton.qml
    ui/kit/Spinner.qml
)
