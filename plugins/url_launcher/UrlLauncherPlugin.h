#pragma once

#include "brelt_plugin_registrar.h"

// Opens web addresses in the user's browser, on channel "brelt/url_launcher".
extern "C" void brelt_url_launcher_plugin_register(BreltPluginRegistrarRef registrar);
