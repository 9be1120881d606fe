#pragma once

#include <memory>

class QGuiApplication;

namespace brelt::engine {

// The application object an engine runs in. A host that made its own keeps it; otherwise the first
// engine creates one and the last engine holding it destroys it.
class ApplicationInstance {
public:
    static std::shared_ptr<ApplicationInstance> acquire();
    ~ApplicationInstance();

    ApplicationInstance(const ApplicationInstance&) = delete;
    ApplicationInstance& operator=(const ApplicationInstance&) = delete;

private:
    ApplicationInstance();

    std::unique_ptr<QGuiApplication> m_ownedApplication;
};

} // namespace brelt::engine
