// A stand-in native plug-in: built once per plug-in with its registration function's name and its
// own name, it logs its registration and opens its channel through the registrar it was given.
#include "StandInLog.h"

#include "engine/brelt_plugin_registrar.h"

#define BRELT_STANDIN_TEXT2(x) #x
#define BRELT_STANDIN_TEXT(x) BRELT_STANDIN_TEXT2(x)

extern "C" __declspec(dllexport) void BRELT_STANDIN_REGISTER_FUNCTION(BreltPluginRegistrarRef registrar)
{
    standInLog("plugin %s", BRELT_STANDIN_TEXT(BRELT_STANDIN_PLUGIN_NAME));
    brelt_registrar_set_message_handler(registrar, "brelt/" BRELT_STANDIN_TEXT(BRELT_STANDIN_PLUGIN_NAME), nullptr,
                                        nullptr);
}
