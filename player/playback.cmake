list(APPEND BRELT_APP_SOURCES
    player/PlayItem.h
    player/PlayRequest.cpp player/PlayRequest.h
)
