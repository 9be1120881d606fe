#pragma once

#include "engine/brelt_engine.h"

#include <string>
#include <vector>

// What the engine is started from: its asset folder, the ICU data and the application module inside
// the data folder, and the UTF-8 arguments handed to the application module. The paths stay relative
// to the program's folder; every other engine setting keeps the engine's default.
class EngineProject {
public:
    explicit EngineProject(const std::string& dataFolder);

    void setEntrypointArguments(std::vector<std::string> arguments);

    const std::string& assetsPath() const { return m_assetsPath; }
    const std::string& icuDataPath() const { return m_icuDataPath; }
    const std::string& appModulePath() const { return m_appModulePath; }
    const std::vector<std::string>& entrypointArguments() const { return m_arguments; }

    // A new engine, or null when the engine library cannot start one from this project.
    BreltEngineRef createEngine() const;

private:
    std::string m_assetsPath;
    std::string m_icuDataPath;
    std::string m_appModulePath;
    std::vector<std::string> m_arguments;
};
