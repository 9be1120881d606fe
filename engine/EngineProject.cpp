#include "EngineProject.h"

#include <filesystem>
#include <system_error>

namespace brelt::engine {

namespace {
std::string copyOf(const char* text)
{
    return text ? std::string(text) : std::string();
}

// A relative path belongs to the host program, wherever it was started from.
std::string fromProgramFolder(const char* path)
{
    const std::filesystem::path given(copyOf(path));
    if (given.empty() || given.is_absolute())
        return given.string();
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? given.string() : (program.parent_path() / given).string();
}
} // namespace

EngineProject::EngineProject(const BreltEngineProject& project)
    : m_assetsPath(fromProgramFolder(project.assets_path)),
      m_icuDataPath(fromProgramFolder(project.icu_data_path)),
      m_appModulePath(fromProgramFolder(project.app_module_path))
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
