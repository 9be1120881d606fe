#pragma once

#include "brelt_engine.h"

#include <string>
#include <vector>

namespace brelt::engine {

// The engine's own copy of what a host passed in, so the host's strings may go away at once.
class EngineProject {
public:
    explicit EngineProject(const BreltEngineProject& project);

    const std::string& assetsPath() const { return m_assetsPath; }
    const std::string& icuDataPath() const { return m_icuDataPath; }
    const std::string& appModulePath() const { return m_appModulePath; }
    int argumentCount() const { return static_cast<int>(m_argumentPointers.size()); }
    // Stays valid as long as the project.
    const char** arguments() { return m_argumentPointers.data(); }

private:
    std::string m_assetsPath;
    std::string m_icuDataPath;
    std::string m_appModulePath;
    std::vector<std::string> m_arguments;
    std::vector<const char*> m_argumentPointers;
};

} // namespace brelt::engine
