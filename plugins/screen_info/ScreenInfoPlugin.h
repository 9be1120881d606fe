#pragma once

#include "brelt_plugin_registrar.h"

// Size, pixel ratio, refresh rate and name of the view's screen, on channel "brelt/screen".
extern "C" void brelt_screen_info_plugin_register(BreltPluginRegistrarRef registrar);
