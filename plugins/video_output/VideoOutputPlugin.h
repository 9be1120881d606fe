#pragma once

#include "brelt_plugin_registrar.h"

// The media library's video output, on channel "brelt/video_output": "graphicsApi" answers the
// graphics API the view draws with ("opengl" is the one players render into).
extern "C" void brelt_video_output_plugin_register(BreltPluginRegistrarRef registrar);
