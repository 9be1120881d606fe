/*
 * Derives the engine's start paths from the data folder and lends them, with the arguments, to the
 * engine as C strings. The arguments must be set before createEngine, which reads them during the
 * call.
 */
#include "host/windows/EngineProject.h"

// The folder is joined as given: "data" yields data\assets.
EngineProject::EngineProject(const std::string& dataFolder)
    : m_assetsPath(dataFolder + "\\assets"), m_icuDataPath(dataFolder + "\\icudtl.dat"),
      m_appModulePath(dataFolder + "\\app.so")
{
}

void EngineProject::setEntrypointArguments(std::vector<std::string> arguments)
{
    m_arguments = std::move(arguments);
}

BreltEngineRef EngineProject::createEngine() const
{
    // The engine copies what it keeps; these pointers only need to outlive the call.
    std::vector<const char*> argv;
    argv.reserve(m_arguments.size());
    for (const std::string& argument : m_arguments)
        argv.push_back(argument.c_str());
    BreltEngineProject project{};
    project.struct_size = sizeof(project);
    project.assets_path = m_assetsPath.c_str();
    project.icu_data_path = m_icuDataPath.c_str();
    project.app_module_path = m_appModulePath.c_str();
    // The array has no terminating null, so this count alone marks its end.
    project.entrypoint_argc = static_cast<int>(argv.size());
    project.entrypoint_argv = argv.data();
    return brelt_engine_create(&project);
}
