# The media layer over libmpv: players, their picture and the item that draws it.
list(APPEND BRELT_APP_SOURCES
    player/media/MediaLogLine.h
    player/media/MediaPlayer.cpp player/media/MediaPlayer.h
    player/media/MediaPlayerFactory.cpp player/media/MediaPlayerFactory.h
    player/media/MediaPlayerSettings.h
    player/media/MediaTrack.h
    player/media/MpvMediaPlayer.cpp player/media/MpvMediaPlayer.h
    player/media/VideoItem.cpp player/media/VideoItem.h
    player/media/VideoOutput.cpp player/media/VideoOutput.h
    player/media/VideoRenderState.cpp player/media/VideoRenderState.h
)
list(APPEND BRELT_APP_INCLUDE_DIRS ${CMAKE_SOURCE_DIR}/player/media)
# The video item draws into an OpenGL framebuffer object.
find_package(Qt6 REQUIRED COMPONENTS OpenGL)
list(APPEND BRELT_APP_LIBRARIES Qt6::OpenGL)
