# Typed wrappers of the device-control plug-ins: system volume and screen brightness.
list(APPEND BRELT_APP_SOURCES
    platform/DeviceControlCall.cpp platform/DeviceControlCall.h
    platform/ScreenBrightness.cpp platform/ScreenBrightness.h
    platform/SystemVolume.cpp platform/SystemVolume.h
)
