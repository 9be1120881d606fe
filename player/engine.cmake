# The player engine: engine options, the player controller, hand-over, disposal, keep-awake,
# resume and progress.
list(APPEND BRELT_APP_SOURCES
    player/AspectMode.cpp player/AspectMode.h
    player/EngineFallbackRegistry.cpp player/EngineFallbackRegistry.h
    player/EngineOptions.cpp player/EngineOptions.h
    player/KeepAwakeHolder.cpp player/KeepAwakeHolder.h
    player/MpvPlayerController.cpp player/MpvPlayerController.h
    player/OneShotTimer.cpp player/OneShotTimer.h
    player/OpenPlayer.cpp player/OpenPlayer.h
    player/PipChannel.cpp player/PipChannel.h
    player/PlayerDisposalTracker.cpp player/PlayerDisposalTracker.h
    player/PlayerHandoff.cpp player/PlayerHandoff.h
    player/PropertyProbe.cpp player/PropertyProbe.h
    player/ResumeTracker.cpp player/ResumeTracker.h
    player/ScreenSaverInhibitor.cpp player/ScreenSaverInhibitor.h
    player/SignalWait.h
    player/TimerDriver.h
)
