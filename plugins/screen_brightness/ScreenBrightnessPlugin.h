#pragma once

#include "brelt_plugin_registrar.h"

// The screen's backlight on channel "brelt/screen_brightness": getBrightness, setBrightness.
// Reports "unavailable" where the platform offers no backlight the user may use.
extern "C" void brelt_screen_brightness_plugin_register(BreltPluginRegistrarRef registrar);
