#pragma once

#include "brelt_plugin_registrar.h"

#include <string>

namespace brelt::engine {

class Engine;

// What one plug-in was handed; the engine owns it, so it lives as long as the plug-in's handlers.
class PluginRegistrar {
public:
    PluginRegistrar(Engine& engine, std::string pluginName);

    Engine& engine() const { return m_engine; }
    const std::string& pluginName() const { return m_pluginName; }

    static PluginRegistrar* fromRef(BreltPluginRegistrarRef ref)
    {
        return reinterpret_cast<PluginRegistrar*>(ref);
    }
    BreltPluginRegistrarRef ref() { return reinterpret_cast<BreltPluginRegistrarRef>(this); }

private:
    Engine& m_engine;
    std::string m_pluginName;
};

} // namespace brelt::engine
