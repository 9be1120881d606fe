#pragma once

#include "brelt_plugin_registrar.h"

// Title, minimum size and full-screen state of the view's window, on channel "brelt/window_manager".
extern "C" void brelt_window_manager_plugin_register(BreltPluginRegistrarRef registrar);
