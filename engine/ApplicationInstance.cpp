#include "ApplicationInstance.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>

#include <clocale>

namespace brelt::engine {

namespace {
// QGuiApplication keeps references to these for its whole life.
int g_argc = 1;
char g_programName[] = "BreltPlayer";
char* g_argv[] = {g_programName, nullptr};

std::weak_ptr<ApplicationInstance>& sharedInstance()
{
    static std::weak_ptr<ApplicationInstance> instance;
    return instance;
}
} // namespace

std::shared_ptr<ApplicationInstance> ApplicationInstance::acquire()
{
    std::shared_ptr<ApplicationInstance> instance = sharedInstance().lock();
    if (!instance) {
        instance.reset(new ApplicationInstance);
        sharedInstance() = instance;
    }
    return instance;
}

ApplicationInstance::ApplicationInstance()
{
    // Video is drawn through OpenGL; the choice only counts before the first window exists.
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    if (!QGuiApplication::instance())
        m_ownedApplication = std::make_unique<QGuiApplication>(g_argc, g_argv);
    // The media library refuses to start under a locale whose decimal point is not '.', and Qt
    // sets the locale from the environment when the application object is made.
    std::setlocale(LC_NUMERIC, "C");
    // Our own controls sit on the plain style, which looks the same on every desktop.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

ApplicationInstance::~ApplicationInstance() = default;

} // namespace brelt::engine
