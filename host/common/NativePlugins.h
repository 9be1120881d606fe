#pragma once

#include "engine/brelt_plugin_registrar.h"

// The registration functions the ten native plug-in libraries export, one each (the same entry
// points the plug-ins in plugins/ declare).
extern "C" {
void brelt_connectivity_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_secure_storage_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_system_volume_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_mpv_libs_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_video_output_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_screen_brightness_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_screen_info_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_url_launcher_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_system_mute_plugin_register(BreltPluginRegistrarRef registrar);
void brelt_window_manager_plugin_register(BreltPluginRegistrarRef registrar);
}

// Registers every plug-in with the engine, each under its own name, in a fixed order.
void registerNativePlugins(BreltEngineRef engine);
