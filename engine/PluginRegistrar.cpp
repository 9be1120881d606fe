/*
 * Keeps a reference to the engine, which must outlive the registrar.
 */
#include "PluginRegistrar.h"

namespace brelt::engine {

PluginRegistrar::PluginRegistrar(Engine& engine, std::string pluginName)
    : m_engine(engine), m_pluginName(std::move(pluginName))
{
}

} // namespace brelt::engine
