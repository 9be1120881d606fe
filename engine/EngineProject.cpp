#include "EngineProject.h"

namespace brelt::engine {

namespace {
std::string copyOf(const char* text)
{
    return text ? std::string(text) : std::string();
}
} // namespace

EngineProject::EngineProject(const BreltEngineProject& project)
    : m_assetsPath(copyOf(project.assets_path)), m_icuDataPath(copyOf(project.icu_data_path)),
      m_appModulePath(copyOf(project.app_module_path))
{
    const int count = project.entrypoint_argv ? project.entrypoint_argc : 0;
    m_arguments.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i)
        m_arguments.push_back(copyOf(project.entrypoint_argv[i]));
    // Pointers are taken only once the strings no longer move.
    m_argumentPointers.reserve(m_arguments.size());
    for (const std::string& argument : m_arguments)
        m_argumentPointers.push_back(argument.c_str());
}

} // namespace brelt::engine
