#pragma once

#include "brelt_plugin_registrar.h"

// Whether the system is on line, on channel "brelt/connectivity".
extern "C" void brelt_connectivity_plugin_register(BreltPluginRegistrarRef registrar);
