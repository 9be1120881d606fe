#pragma once

#include "brelt_plugin_registrar.h"

// The mpv media library of this system, on channel "brelt/mpv_libs": "version" answers the client
// API version ("2.0") of the library loaded.
extern "C" void brelt_mpv_libs_plugin_register(BreltPluginRegistrarRef registrar);
