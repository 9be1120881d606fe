#pragma once

#include "brelt_plugin_registrar.h"

// The sound server's output volume on channel "brelt/system_volume": getVolume, setVolume.
extern "C" void brelt_system_volume_plugin_register(BreltPluginRegistrarRef registrar);
// Its mute switch on channel "brelt/system_mute": isMuted, setMuted.
extern "C" void brelt_system_mute_plugin_register(BreltPluginRegistrarRef registrar);
