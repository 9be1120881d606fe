// A stand-in native plug-in. One object serves all ten libraries: each exports this function under
// its plug-in's registration name (see CMakeLists.txt) and knows its plug-in by its own file name,
// brelt_<plugin>_plugin.dll. It logs its registration and opens its channel through the registrar
// it was given.
#include "StandInLog.h"

#include "engine/brelt_plugin_registrar.h"

#include <string>

namespace {
std::string pluginName()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&pluginName), &self);
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    std::string file(path, length);
    file = file.substr(file.find_last_of("\\/") + 1);
    const std::string prefix = "brelt_";
    const std::string suffix = "_plugin.dll";
    if (file.size() <= prefix.size() + suffix.size())
        return file;
    return file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
}
} // namespace

extern "C" void brelt_standin_plugin_register(BreltPluginRegistrarRef registrar)
{
    const std::string name = pluginName();
    standInLog("plugin %s", name.c_str());
    brelt_registrar_set_message_handler(registrar, ("brelt/" + name).c_str(), nullptr, nullptr);
}
