/*
 * Walks a fixed table, asking the engine for a registrar under each name and handing it to that
 * plug-in's function.
 */
#include "host/common/NativePlugins.h"

void registerNativePlugins(BreltEngineRef engine)
{
    struct Plugin {
        const char* name;
        void (*registerWith)(BreltPluginRegistrarRef);
    };
    // Rows register from top to bottom; a new plug-in needs a row here and a declaration in the
    // header.
    static constexpr Plugin kPlugins[] = {
        {"connectivity", brelt_connectivity_plugin_register},
        {"secure_storage", brelt_secure_storage_plugin_register},
        {"system_volume", brelt_system_volume_plugin_register},
        {"mpv_libs", brelt_mpv_libs_plugin_register},
        {"video_output", brelt_video_output_plugin_register},
        {"screen_brightness", brelt_screen_brightness_plugin_register},
        {"screen_info", brelt_screen_info_plugin_register},
        {"url_launcher", brelt_url_launcher_plugin_register},
        {"system_mute", brelt_system_mute_plugin_register},
        {"window_manager", brelt_window_manager_plugin_register},
    };
    // With a null engine the registrar is null too, and the functions are still called with it.
    for (const Plugin& plugin : kPlugins)
        plugin.registerWith(brelt_engine_get_plugin_registrar(engine, plugin.name));
}
